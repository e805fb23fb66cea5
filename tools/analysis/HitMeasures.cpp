/*
 * Reduces a rendered hit to a few figures for level, length and tone. Peak, decay and loudness
 * come from the whole stereo take; the spectral figures come from a mono sum of its sounding part,
 * so the end of the decay has to be found first.
 */
#include "tools/analysis/HitMeasures.h"

#include "tools/analysis/Loudness.h"
#include "tools/analysis/PowerByFrequency.h"

#include <algorithm>
#include <cmath>

namespace zarvo::analysis {

namespace {

constexpr double floorHz = 20;
constexpr double maxAnalysedSeconds = 2.0;

// Zero has no logarithm, so silence reads as -200 dB.
double decibels(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0; }

} // namespace

HitMeasures measureHit(const StereoTake& take)
{
    HitMeasures m;
    double peak = 0;
    for (size_t i = 0; i < take.left.size(); ++i)
        peak = std::max({peak, static_cast<double>(std::fabs(take.left[i])), static_cast<double>(std::fabs(take.right[i]))});
    // A second pass, because the threshold of a thousandth (-60 dB) needs the final peak. In a
    // silent take no sample exceeds it, and the decay stays 0.
    size_t last = 0;
    for (size_t i = 0; i < take.left.size(); ++i)
        if (std::max(std::fabs(take.left[i]), std::fabs(take.right[i])) > peak * 0.001)
            last = i;
    m.peakDb = decibels(peak);
    m.decaySeconds = static_cast<double>(last) / engineRate;
    m.loudness = maxMomentaryLoudness(take.left, take.right, engineRate);

    // Stops at the last audible sample, or after 2 seconds, to keep trailing silence out of the
    // averaged spectrum.
    const size_t length = std::min(last + 1, static_cast<size_t>(maxAnalysedSeconds * engineRate));
    std::vector<float> mono(length);
    for (size_t i = 0; i < length; ++i)
        mono[i] = take.left[i] + take.right[i];
    const PowerByFrequency content = averagedPower(mono, engineRate);
    m.centroidHz = content.centroid(floorHz);
    m.spreadHz = content.spread(floorHz);
    m.lowShare = content.share(floorHz, 150, floorHz);
    m.bodyShare = content.share(150, 400, floorHz);
    m.presenceShare = content.share(1500, 6000, floorHz);
    m.fundamentalHz = content.lowestPeak(floorHz, 1000);
    return m;
}

} // namespace zarvo::analysis
