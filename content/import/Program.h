#pragma once

#include "engine/ChannelParams.h"

#include <array>
#include <cstdint>

namespace zarvo {

inline constexpr int32_t programChannels = 6;

// The decoded content of an imported program, copied as one unit.
struct Program {
    int32_t word12 = 0;       // bytes 12-13, kept without interpretation
    int32_t programIndex = 0; // the program's slot number as stored (0..65535)
    std::array<ChannelParams, programChannels> channels{}; // tone_wave as list index
};

} // namespace zarvo
