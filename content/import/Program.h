#pragma once

#include "engine/ChannelParams.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The decoded content of an imported ".nd2p" program, copied as one unit.
struct Program {
    static constexpr int numChannels = 6;

    int32_t word12 = 0;       // bytes 12-13, kept without interpretation
    int32_t programIndex = 0; // bytes 14-15 as stored (0..65535)
    std::array<ChannelParams, numChannels> channels {}; // wave stored as list index

    bool operator==(const Program&) const = default;
};

} // namespace zarvo
