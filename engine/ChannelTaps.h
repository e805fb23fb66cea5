#pragma once

#include <array>
#include <cstdint>

namespace zarvo {

// Intermediate values of one tick, six per stage in channel order:
// [0..5] tone plus noise, [6..11] distortion input, [12..17] distortion output,
// [18..23] after the click, [24..29] channel output after the equalizer.
using ChannelTaps = std::array<int64_t, 30>;

} // namespace zarvo
