#pragma once

#include <cstdint>

namespace zarvo {

inline constexpr int32_t numChannels = 6;
inline constexpr int32_t numBuses = 7;                  // main, aux 1..6
inline constexpr int32_t numOutputs = 2 * numBuses;     // left and right of each bus
inline constexpr double engineRate = 78000000.0 / 2048; // 38085.9375 ticks per second
inline constexpr double controlRate = engineRate / 2.0;  // the fastest slow updates: every second tick

inline constexpr bool isValidChannel(int32_t channel) { return static_cast<uint32_t>(channel) < numChannels; }

} // namespace zarvo
