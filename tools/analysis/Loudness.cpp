#include "tools/analysis/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zarvo::analysis {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double process(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting pre-filter, derived for any sample rate from their
// analog prototypes (head shelf, then high pass).
Biquad shelf(double rate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPass(double rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Running sum of the K-weighted signal's squares, with room for one window of silence
// after the end so that a short hit is seen whole by some window.
std::vector<double> weightedEnergy(const std::vector<float>& signal, double rate, size_t padding)
{
    Biquad first = shelf(rate), second = highPass(rate);
    std::vector<double> sums(signal.size() + padding + 1, 0.0);
    for (size_t i = 0; i + 1 < sums.size(); ++i) {
        const double y = second.process(first.process(i < signal.size() ? signal[i] : 0.0));
        sums[i + 1] = sums[i] + y * y;
    }
    return sums;
}

} // namespace

double maxMomentaryLoudness(const std::vector<float>& left, const std::vector<float>& right, double rate)
{
    const auto window = static_cast<size_t>(std::lround(0.4 * rate));
    const auto hop = static_cast<size_t>(std::lround(0.01 * rate));
    const auto l = weightedEnergy(left, rate, window), r = weightedEnergy(right, rate, window);
    double loudest = 0;
    for (size_t end = std::min(window, l.size() - 1); end < l.size(); end += hop)
        loudest = std::max(loudest, l[end] - l[end - std::min(end, window)] + r[end] - r[end - std::min(end, window)]);
    const double meanSquare = loudest / static_cast<double>(window);
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

} // namespace zarvo::analysis
