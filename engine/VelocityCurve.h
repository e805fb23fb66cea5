#pragma once

#include <cstdint>

namespace zarvo {

inline constexpr int32_t numVelocityCurves = 6; // 0 linear, 1..5 tables

// Q15 hit level of a velocity 1..127 through a velocity curve 0..5 (both clamped).
int32_t velocityLevel(int32_t curve, int32_t velocity);

} // namespace zarvo
