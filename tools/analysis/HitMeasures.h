#pragma once

#include "tools/analysis/HitRender.h"

namespace zarvo::analysis {

// What the content audit, the generator and the sound check read from one hit.
struct HitMeasures {
    double peakDb = -200;        // highest sample of either main output, dBFS
    double loudness = -200;      // highest momentary loudness, LUFS
    double decaySeconds = 0;     // from the hit to the last sample within 60 dB of the peak
    double centroidHz = 0;       // power-weighted mean frequency above 20 Hz
    double spreadHz = 0;         // power-weighted standard deviation around it
    double lowShare = 0;         // share of the power below 150 Hz
    double bodyShare = 0;        // share of the power in 150..400 Hz
    double presenceShare = 0;    // share of the power in 1.5..6 kHz: a snare's crack, a hat's chick
    double fundamentalHz = 0;    // lowest clear spectral peak in 20..1000 Hz
};

HitMeasures measureHit(const StereoTake& take);

} // namespace zarvo::analysis
