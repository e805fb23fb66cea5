#pragma once

#include <cstdint>

namespace zarvo {

// A channel's twelve tone values as the tone voice reads them. Note the order:
// timbre comes before timbreEnv, unlike the parameter ids.
struct ToneSetup {
    int32_t waveCode = 7;
    int32_t spectra = 50;
    int32_t timbre = 0;
    int32_t timbreEnv = 25;
    int32_t timbreDecay = 25;
    int32_t punch = 0;
    int32_t decayType = 0;
    int32_t decay = 25;
    int32_t decayLow = 0;
    int32_t pitch = 120;
    int32_t bend = 50;
    int32_t bendTime = 25;

    bool operator==(const ToneSetup&) const = default;
};

} // namespace zarvo
