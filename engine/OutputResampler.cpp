#include "engine/OutputResampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>

namespace zarvo {
namespace {

constexpr int64_t engineClock = 78'000'000; // the engine rate is engineClock / 2048
constexpr double engineRate = 38085.9375;
constexpr double kaiserBeta = 10.06126;
constexpr int32_t wideHalfLength = 32;
constexpr double wideCutoff = 0.4986871794871795; // 50 Hz below the engine's Nyquist frequency

// Floor division for a positive divisor (C++ division truncates toward zero).
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The host rate to design for: rounded to nearest (ties to even), then kept inside
// the designable range; NaN counts as too low.
int32_t designRate(double rate)
{
    if (!(rate >= OutputResampler::minDesignRate))
        return OutputResampler::minDesignRate;
    if (rate >= OutputResampler::maxDesignRate)
        return OutputResampler::maxDesignRate;
    return std::clamp(static_cast<int32_t>(std::nearbyint(rate)), OutputResampler::minDesignRate,
                      OutputResampler::maxDesignRate);
}

// Modified Bessel function of order 0 as its power series, summed until a term
// falls below 1e-17 of the sum, at most 99 terms.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 99; ++k) {
        const double q = x / (2.0 * k);
        term *= q * q;
        sum += term;
        if (term < 1e-17 * sum)
            break;
    }
    return sum;
}

// One prototype coefficient at distance d (in engine frames) from the window centre.
double prototype(double d, int32_t halfLength, double cutoff, double i0Beta)
{
    const double a = halfLength;
    if (std::fabs(d) >= a)
        return 0.0;
    const double twoFc = 2.0 * cutoff;
    const double x = twoFc * d;
    double sinc = 1.0;
    if (x != 0.0) {
        const double t = x * std::numbers::pi;
        sinc = std::sin(t) / t;
    }
    const double ratio = d / a;
    const double w = besselI0(kaiserBeta * std::sqrt(1.0 - ratio * ratio));
    return (w * (twoFc * sinc)) / i0Beta;
}

// Sum over taps in tap order, each lane on its own running float sum starting at 0.
// Lanes are channels, so the compiler runs them side by side in vector registers.
template <int Lanes>
void accumulate(const float* scratch, const float* window, int32_t taps, int32_t stride, float* sums)
{
    float acc[Lanes] = {};
    for (int32_t j = 0; j < taps; ++j) {
        const float s = scratch[j];
        const float* row = window + static_cast<ptrdiff_t>(j) * stride;
        for (int c = 0; c < Lanes; ++c)
            acc[c] += s * row[c];
    }
    std::copy(acc, acc + Lanes, sums);
}

} // namespace

void OutputResampler::prepare(double rate, int32_t channelCount)
{
    hostRate_ = designRate(rate);
    channels_ = std::clamp(channelCount, 1, maxChannels);

    const int64_t hostClock = static_cast<int64_t>(hostRate_) * 2048;
    const int64_t g = std::gcd(hostClock, engineClock);
    up_ = hostClock / g;
    down_ = engineClock / g;

    if (up_ >= down_) {
        cutoff_ = wideCutoff;
        halfLength_ = wideHalfLength;
    } else {
        const double r = static_cast<double>(down_) / static_cast<double>(up_);
        halfLength_ = static_cast<int32_t>(std::ceil(32.0 * r));
        const double halfRate = hostRate_ * 0.5;
        cutoff_ = ((halfRate - 3985.9375 / r) + halfRate) * 0.5 / engineRate;
    }
    taps_ = 2 * halfLength_;
    latency_ = static_cast<int32_t>(ceilDiv(static_cast<int64_t>(halfLength_) * up_, down_));

    designFilter();
    scratch_.assign(static_cast<size_t>(taps_), 0.0f);

    const int64_t minimumRing = taps_ + 2 * (down_ / up_) + 64;
    ringSize_ = static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(minimumRing)));
    laneStride_ = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(channels_)));
    ring_.assign(static_cast<size_t>(2 * ringSize_) * static_cast<size_t>(laneStride_), 0.0f);
    pushed_ = 0;
    produced_ = 0;
}

void OutputResampler::designFilter()
{
    const size_t rows = phaseCount + 1;
    std::vector<double> c(rows * static_cast<size_t>(taps_));
    const double i0Beta = besselI0(kaiserBeta);
    for (int32_t k = 0; k <= phaseCount; ++k) {
        const double centre = (halfLength_ - 1) + static_cast<double>(k) / phaseCount;
        for (int32_t i = 0; i < taps_; ++i)
            c[rowStart(k) + i] = prototype(centre - i, halfLength_, cutoff_, i0Beta);
    }

    // Normalise so that the phases 0..1023 average to unity gain.
    double s = 0.0;
    for (size_t idx = 0; idx < rowStart(phaseCount); ++idx)
        s += c[idx];
    const double scale = phaseCount / s;

    coefficients_.resize(c.size());
    deltas_.assign(c.size(), 0.0f);
    for (size_t idx = 0; idx < c.size(); ++idx)
        coefficients_[idx] = static_cast<float>(scale * c[idx]);
    for (size_t idx = 0; idx < rowStart(phaseCount); ++idx)
        deltas_[idx] = static_cast<float>((c[idx + static_cast<size_t>(taps_)] - c[idx]) * scale);
}

void OutputResampler::pushFrame(const float* frame)
{
    if (channels_ == 0)
        return;
    const auto p = static_cast<size_t>(pushed_ & (ringSize_ - 1));
    float* first = ring_.data() + p * static_cast<size_t>(laneStride_);
    float* mirror = first + static_cast<size_t>(ringSize_) * static_cast<size_t>(laneStride_);
    std::copy(frame, frame + channels_, first);
    std::copy(frame, frame + channels_, mirror);
    ++pushed_;
}

int64_t OutputResampler::inputNeeded(int64_t n) const
{
    return floorDiv((n - latency_) * down_, up_) + halfLength_ + 1;
}

int64_t OutputResampler::inputPosition(int64_t n) const { return ceilDiv(n * down_, up_); }

void OutputResampler::interpolateTaps(int64_t phase, float fraction)
{
    const float* c = coefficients_.data() + rowStart(static_cast<int32_t>(phase));
    const float* d = deltas_.data() + rowStart(static_cast<int32_t>(phase));
    float* out = scratch_.data();
    for (int32_t j = 0; j < taps_; ++j)
        out[j] = c[j] + fraction * d[j];
}

void OutputResampler::dotProduct(const float* window, int32_t lanes, float* sums) const
{
    const float* s = scratch_.data();
    switch (lanes) {
    case 1: accumulate<1>(s, window, taps_, laneStride_, sums); break;
    case 2: accumulate<2>(s, window, taps_, laneStride_, sums); break;
    case 4: accumulate<4>(s, window, taps_, laneStride_, sums); break;
    case 8: accumulate<8>(s, window, taps_, laneStride_, sums); break;
    default: accumulate<16>(s, window, taps_, laneStride_, sums); break;
    }
}

void OutputResampler::nextFrame(float* out, uint32_t mask)
{
    if (channels_ == 0)
        return;
    const uint32_t live = mask & ((1u << channels_) - 1u);
    if (live != 0) {
        const int64_t t = (produced_ - latency_) * down_;
        const int64_t e = floorDiv(t, up_);
        const int64_t rem = t - e * up_;
        const int64_t scaled = rem * phaseCount;
        interpolateTaps(scaled / up_, static_cast<float>(scaled % up_) / static_cast<float>(up_));

        // A power-of-two mask is a true floor modulo, also for the negative indexes
        // of the first `latency` frames.
        const int64_t start = (e - halfLength_ + 1) & (ringSize_ - 1);
        const float* window = ring_.data() + static_cast<size_t>(start) * static_cast<size_t>(laneStride_);
        // Only as many lanes as the highest live channel needs.
        const auto lanes = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(std::bit_width(live))));
        float sums[maxChannels];
        dotProduct(window, std::min(lanes, laneStride_), sums);
        for (int32_t c = 0; c < channels_; ++c)
            out[c] = ((live >> c) & 1u) != 0 ? sums[c] : 0.0f;
    } else {
        std::fill(out, out + channels_, 0.0f);
    }
    ++produced_;
}

} // namespace zarvo
