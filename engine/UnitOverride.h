#pragma once

#include "engine/EngineLayout.h"

#include <array>
#include <cstdint>

namespace zarvo {

// Replaces the four unit outputs one channel path reads in a tick; lets a caller
// drive the channel path and the mixer with known signals.
struct UnitOverride {
    int64_t tone = 0;       // accumulator
    int32_t noise = 0;      // Q15
    int32_t noiseShift = 0; // output shift
    int32_t click = 0;      // Q15
};

using UnitOverrides = std::array<UnitOverride, numChannels>;

} // namespace zarvo
