#pragma once

#include "engine/ScaledValue.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zarvo {

// Integer tables of the tone voices, shared by every voice of every engine in the
// process. Built once, on first use, in double precision; read without locks afterwards.
// The regions are in a fixed order of 3870 signed 32-bit entries (a scaled value takes two).
struct ToneTables {
    // Phase increment per tone_pitch step: row 0 half semitones (138 = 440 Hz),
    // row 1 the cymbal's linear scale, row 2 the C3 scale of 64 steps per octave.
    std::array<std::array<int32_t, 256>, 3> pitchIncrement{};
    std::array<int32_t, 256> c3Limit{};          // upper bend limit of C3
    std::array<ScaledValue, 101> bend{};         // bend depth per tone_bend
    std::array<int32_t, 51> decayMultiplier{};   // bend envelope multiplier per tone_bend_time
    std::array<int32_t, 51> linearRate{};        // punch envelope rate per tone_decay
    std::array<int32_t, 1024> arcsine{};         // phase whose sine is (i - 512) / 512
    std::array<int32_t, 100> detuneRatio{};      // Q12 frequency ratio
    std::array<int32_t, 256> pitchCoefficient{}; // one-pole coefficient at the pitch
    std::array<int32_t, 100> tbridgePitch{};
    std::array<int32_t, 100> stretch{};
    std::array<int32_t, 100> fmRatio{};
    std::array<int32_t, 100> ringRatio{};
    std::array<ScaledValue, 128> partialGain{};
    std::array<ScaledValue, 51> decayScaleUp{};   // h(i)
    std::array<ScaledValue, 51> decayScaleDown{}; // 1 / h(i)
    std::array<int32_t, 51> mixLevelA{};
    std::array<int32_t, 51> mixLevelB{};
    std::array<int32_t, 100> cymbalFreqA{};
    std::array<int32_t, 100> cymbalFreqB{};
};

// Builds the record; toneTables() calls it once.
std::unique_ptr<ToneTables> buildToneTables();

// The one shared record, built on the first call (thread-safe). Inline, because the
// voices read it on the sample path.
inline const ToneTables& toneTables()
{
    static const std::unique_ptr<ToneTables> tables = buildToneTables();
    return *tables;
}

} // namespace zarvo
