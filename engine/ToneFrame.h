#pragma once

#include "engine/ToneSetup.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The part of a tone voice that every algorithm reads: the setup in force, the selector,
// the output gain, the partial increments and the velocity blend of the decay.
// The voice owns it; an algorithm receives it with each call.
struct ToneFrame {
    ToneSetup setup;     // its waveCode is the wave in force
    int32_t algorithm = 12;
    int32_t gain = 0;    // Q15 output gain
    bool skipSilence = false; // fast path: a silent unit only moves its free-running phases
    // 16-bit phase increments (65536 = one cycle per tick); entry 0 is the fundamental.
    std::array<int32_t, 16> increment{};
    int32_t hardWeight = 32767; // Q15 blend of the hard decay (tone_decay) ...
    int32_t softWeight = 0;     // ... and the soft one (tone_dec_lo); the two sum to 32767
    int32_t softDecay = -1;     // the last non-zero tone_dec_lo minus 1, -1 when none was set

    // Attack depth of punch 1..3 (punch 4 and 5 bend the pitch instead).
    int32_t punchDepth() const;
    // Linear rate and exponential index of the soft decay (unset: no decay, index 0).
    int32_t softDecayRate() const;
    int32_t softDecayIndex() const;
    // Sets the blend weights from a hit level; every algorithm trigger runs it.
    void updateDecayBlend(int32_t level);
};

} // namespace zarvo
