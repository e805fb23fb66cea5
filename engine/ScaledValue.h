#pragma once

#include <cstdint>

namespace zarvo {

// A 16-bit mantissa with a shift exponent: the value mantissa / 32768 x 2^-exponent.
// Held as one 64-bit pair, exponent in the low half, so it is stored exponent first.
struct ScaledValue {
    int32_t exponent = 0;
    int32_t mantissa = 0;

    constexpr bool operator==(const ScaledValue&) const = default;
};

inline constexpr ScaledValue scaledOne{-1, 16384};

} // namespace zarvo
