#pragma once

// The engine's fixed-point vocabulary. Every unit is written as a sequence of these
// operations; the sound is bit-exact only in that order.
//
//   Q15 value   int16 range, -32768..32767 stand for -1.0..1.0
//   word        signed 16.16 number whose high half is a Q15 value (held in int64)
//   accumulator 40 significant bits held in int64; a Q15 product enters as a*b*2

#include <algorithm>
#include <cstdint>

namespace zarvo {

inline constexpr int64_t accMax = (int64_t{1} << 39) - 1;
inline constexpr int64_t accMin = -(int64_t{1} << 39);

constexpr int64_t sat40(int64_t v) { return std::clamp(v, accMin, accMax); }

constexpr int32_t clampQ15(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Shift right by 16, rounding to nearest with ties to even, clamped to a Q15 value.
// Adding 0x7FFF plus the lowest kept bit carries into the kept part exactly when the
// 16 discarded bits exceed one half, or equal it with the kept part odd. (The sum
// needs 2^15 of headroom below the int64 limit, which every product of the engine's
// 32-bit operands leaves.)
constexpr int32_t rnd(int64_t acc)
{
    return clampQ15((acc + 0x7FFF + ((acc >> 16) & 1)) >> 16);
}

// Product of two Q15 values as a Q15 value.
constexpr int32_t fmul(int32_t a, int32_t b) { return rnd(int64_t{a} * b * 2); }

// A word scaled by a Q15 gain, as an accumulator.
constexpr int64_t wmul(int64_t word, int32_t q)
{
    const int64_t low = word & 0xFFFF;
    const int64_t high = std::clamp<int64_t>(word >> 16, -32768, 32767);
    return sat40(((low * q * 2) >> 16) + high * q * 2);
}

// wmul with a Q15 gain (|q| <= 32768): the clamped high half times q stays within
// 2^31, so the result never reaches the saturation.
constexpr int64_t wmulQ15(int64_t word, int32_t q)
{
    const int64_t low = word & 0xFFFF;
    const int64_t high = std::clamp<int64_t>(word >> 16, -32768, 32767);
    return ((low * q * 2) >> 16) + high * q * 2;
}

// wmul of a value that fits a word (32 bits) and a Q15 gain: the high half needs no
// clamp and the result stays within 2^31 + 2^16, so no saturation either. Then the
// high and low products add up to the whole word's product shifted down: the high
// product is a multiple of 2^16, so the floor of the sum splits exactly.
constexpr int64_t wordTimesQ15(int64_t word, int32_t q) { return (word * q * 2) >> 16; }

// An accumulator as a word: the integer part is clamped, the fraction bits are kept.
constexpr int32_t pack(int64_t acc)
{
    if (acc >= accMax)
        return INT32_MAX;
    if (acc <= accMin)
        return INT32_MIN;
    const int64_t high = std::clamp<int64_t>(acc >> 16, -32768, 32767);
    return static_cast<int32_t>(static_cast<uint32_t>(high << 16) | static_cast<uint32_t>(acc & 0xFFFF));
}

// pack of an accumulator known to lie strictly inside the 40-bit range, where the
// limit cases of pack cannot occur.
constexpr int32_t packInRange(int64_t acc)
{
    const int64_t high = std::clamp<int64_t>(acc >> 16, -32768, 32767);
    return static_cast<int32_t>(static_cast<uint32_t>(high << 16) | static_cast<uint32_t>(acc & 0xFFFF));
}

// 16-bit wrapping, as the control-rate counters and phases use it (modular conversion).
constexpr int32_t wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
constexpr uint32_t wrapU16(int64_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

} // namespace zarvo
