/*
 * Turns a signal into a table of power per frequency bin and reads summary figures from that
 * table. averagedPower adds up the spectra of overlapping Hann frames; the member functions then
 * need only the table and its bin width. The sums are not divided by the number of frames, which
 * leaves ratios and frequencies unchanged.
 */
#include "tools/analysis/PowerByFrequency.h"

#include "tools/analysis/RealFft.h"

#include <algorithm>
#include <cmath>

namespace zarvo::analysis {

namespace {

// The first bin at or above hz, capped at the table's size so that a loop starting there may
// simply not run. At 48000 Hz and 8192 samples a bin is 5.859 Hz wide, so 150 Hz gives 25.6 and
// thus bin 26.
size_t binAt(const PowerByFrequency& s, double hz)
{
    return std::min(s.power.size(), static_cast<size_t>(std::max(0.0, std::ceil(hz / s.binHz))));
}

} // namespace

PowerByFrequency averagedPower(const std::vector<float>& signal, double rate, int frameSize)
{
    RealFft& fft = RealFft::forThread(frameSize);
    const auto window = hannWindow(frameSize);
    PowerByFrequency result{std::vector<double>(static_cast<size_t>(frameSize / 2 + 1), 0.0), rate / frameSize};
    const long size = static_cast<long>(signal.size()), frame = frameSize, hop = frameSize / 4;
    // Starting half a frame early puts the first sample under the window's middle, where its
    // weight is 1; a start at 0 would weight it with the window's 0.
    for (long start = -frame / 2; start < size; start += hop) {
        for (long i = 0; i < frame; ++i) {
            const long at = start + i;
            // Every input cell is written, zeros included, since the thread's transform still
            // holds the previous frame.
            fft.input()[i] = at >= 0 && at < size ? signal[static_cast<size_t>(at)] * window[static_cast<size_t>(i)] : 0.0;
        }
        fft.run();
        for (size_t k = 0; k < result.power.size(); ++k)
            result.power[k] += fft.power(k);
    }
    return result;
}

double PowerByFrequency::share(double lo, double hi, double floorHz) const
{
    double part = 0, total = 0;
    for (size_t k = binAt(*this, floorHz); k < power.size(); ++k) {
        total += power[k];
        // The band includes lo but not hi, so two adjoining bands never count a bin twice.
        part += frequency(k) >= lo && frequency(k) < hi ? power[k] : 0.0;
    }
    return total > 0 ? part / total : 0.0;
}

double PowerByFrequency::centroid(double floorHz) const
{
    double weighted = 0, total = 0;
    for (size_t k = binAt(*this, floorHz); k < power.size(); ++k) {
        weighted += power[k] * frequency(k);
        total += power[k];
    }
    return total > 0 ? weighted / total : 0.0;
}

double PowerByFrequency::spread(double floorHz) const
{
    const double mean = centroid(floorHz);
    double weighted = 0, total = 0;
    for (size_t k = binAt(*this, floorHz); k < power.size(); ++k) {
        weighted += power[k] * (frequency(k) - mean) * (frequency(k) - mean);
        total += power[k];
    }
    return total > 0 ? std::sqrt(weighted / total) : 0.0;
}

double PowerByFrequency::lowestPeak(double lo, double hi) const
{
    // Keeping first at 1 or more and last, itself excluded, inside the table leaves both
    // neighbours of each bin readable.
    const size_t first = std::max<size_t>(binAt(*this, lo), 1), last = std::min(binAt(*this, hi), power.size() - 1);
    if (first >= last)
        return 0.0;
    const double strongest = *std::max_element(power.begin() + static_cast<long>(first), power.begin() + static_cast<long>(last));
    if (strongest <= 0)
        return 0.0;
    for (size_t k = first; k < last; ++k) {
        // A tenth of the power is 10 dB down. Neighbours just outside the range count too, so a
        // slope cut off by its edge is no peak.
        if (power[k] < strongest * 0.1 || power[k] < power[k - 1] || power[k] < power[k + 1])
            continue;
        // Parabolic interpolation of the log power around the peak bin.
        const double a = std::log(power[k - 1] + 1e-300), b = std::log(power[k]), c = std::log(power[k + 1] + 1e-300);
        const double denominator = a - 2 * b + c;
        // Log powers 1, 3, 2 give -3 below the line and an offset of 0.17 bins towards the
        // stronger neighbour; a flat top gives 0.
        const double offset = denominator < 0 ? 0.5 * (a - c) / denominator : 0.0;
        return (static_cast<double>(k) + std::clamp(offset, -0.5, 0.5)) * binHz;
    }
    return 0.0;
}

} // namespace zarvo::analysis
