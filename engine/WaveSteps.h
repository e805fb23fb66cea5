#pragma once

// Small steps that the tone families' state areas share: reading a block-scaled level,
// rescaling 16-bit states with the block exponent, the rate and multiplier blends of a
// hit's hard and soft decay, and the kill values of a fade.

#include "engine/EngineTables.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneFrame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zarvo {

// A fade or choke: linear rates of 128.0 per step and exponential multipliers losing 1/64.
inline constexpr int32_t killRate = 0x00800000;
inline constexpr int32_t killMultiplier = 1024;

// The largest envelope word that may still be doubled by a renormalisation.
inline constexpr int32_t doublingLimit = 0x3FFFFFFF;

// The high half of a word at block exponent e, as an unscaled level (0 when e >= 16).
constexpr int32_t levelAt(int32_t word, int32_t e) { return e >= 16 ? 0 : highHalf(word) >> e; }

// A 16-bit state taken down by a block exponent before the exponent restarts at 0.
constexpr int32_t stateAt(int32_t state, int32_t e) { return wrap16(state) >> std::min(e, 15); }

// A 16-bit state doubled with saturation (the exponent grows by one).
constexpr int32_t doubled(int32_t state) { return sat16(2 * int64_t{wrap16(state)}); }

// The new level of an envelope struck while it still sounds at `present`: a quieter hit
// adds a quarter of its level instead of restarting it.
constexpr int32_t struckLevel(int32_t level, int32_t present)
{
    return level < present ? rnd(sat40(int64_t{level} * 16384 + int64_t{present} * 65536)) : level;
}

// The amplitude limit of a strike: sat16(rnd18(acc)).
constexpr int32_t strikeLimit(int64_t acc) { return sat16(rnd18(sat40(acc))); }

// The strike limit of a family struck at full level: 8192 without punch depth, 24575 at
// full depth, so two hits in phase reach at most twice a single one.
constexpr int32_t fullLevelLimit(int32_t depth) { return strikeLimit(int64_t{depth} * 131068 + 0x7FFF0000); }

// One decay step of a body envelope: linear for decay type 1, exponential for type 0.
constexpr int32_t decayed(int32_t word, int32_t decayType, int32_t rate, int32_t multiplier)
{
    return decayType == 1 ? linearDecayStep(word, rate) : exponentialDecayStep(word, multiplier);
}

// A linear rate blended from the hard rate rH and the soft rate rS of the decay, scaled by
// the envelope's start level.
inline int32_t blendedRate(const ToneFrame& frame, int64_t hardRate, int64_t softRate, int32_t start)
{
    return pack(wmul(softRate, fmul(start, frame.softWeight)) + wmul(hardRate, fmul(start, frame.hardWeight)));
}

// The blended exponential index 2 (H iH + S iS) as an accumulator.
inline int64_t blendedIndex(const ToneFrame& frame, int64_t hardIndex, int64_t softIndex)
{
    return sat40(2 * (hardIndex * frame.hardWeight + frame.softWeight * softIndex));
}

// tone_decay as a table index.
constexpr std::size_t decayIndex(const ToneSetup& setup) { return static_cast<std::size_t>(std::clamp(setup.decay, 0, 50)); }

// Table entries of tone_decay read as unsigned 32-bit values.
inline uint32_t hardDecayRate(const ToneSetup& setup) { return static_cast<uint32_t>(engineTables().decayStep[decayIndex(setup)]); }
inline int32_t hardDecayIndex(const ToneSetup& setup) { return engineTables().decayKnee[decayIndex(setup)]; }
inline uint32_t punchDecayRate(const ToneSetup& setup) { return static_cast<uint32_t>(toneTables().linearRate[decayIndex(setup)]); }

// The exponential multiplier of a filter or FM envelope from tone_timb_dec: the reciprocal
// curve at the rounded decay knee / 32, halved when the envelope steps twice as often.
inline int32_t envelopeMultiplier(int32_t timbreDecay, bool halved)
{
    const int32_t k = kneeIndex(timbreDecay);
    return wrapU16(engineTables().reciprocalCurve[static_cast<std::size_t>(halved ? k >> 1 : k)]);
}

// A parameter step 0..99 as a table index.
constexpr std::size_t spectraIndex(const ToneSetup& setup) { return static_cast<std::size_t>(std::clamp(setup.spectra, 0, 99)); }
constexpr std::size_t pitchIndex(const ToneSetup& setup) { return static_cast<std::size_t>(std::clamp(setup.pitch, 0, 255)); }

} // namespace zarvo
