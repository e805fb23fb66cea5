#pragma once

#include <cstddef>
#include <vector>

namespace zarvo::analysis {

// Power by frequency, averaged over Hann-windowed frames (a quarter frame apart) that slide
// over the whole signal, the first one centred on its start: every sample counts alike,
// the onset included. Bin k lies at k x rate / frameSize.
struct PowerByFrequency {
    std::vector<double> power; // frameSize / 2 + 1 bins
    double binHz = 0;

    double frequency(size_t bin) const { return static_cast<double>(bin) * binHz; }
    // Share of the power between lo and hi Hz in all power above `floorHz`.
    double share(double lo, double hi, double floorHz) const;
    // Power-weighted mean frequency above `floorHz`.
    double centroid(double floorHz) const;
    // Power-weighted standard deviation of the frequency above `floorHz`.
    double spread(double floorHz) const;
    // The lowest clear peak between lo and hi Hz: a local maximum within 10 dB of the
    // strongest bin there; 0 when the range holds no power.
    double lowestPeak(double lo, double hi) const;
};

PowerByFrequency averagedPower(const std::vector<float>& signal, double rate, int frameSize = 8192);

} // namespace zarvo::analysis
