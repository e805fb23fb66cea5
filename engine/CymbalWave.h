#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The metallic cymbal waves C1, C2 (selector 10): six square oscillators through a
// low-pass, a resonant state-variable filter and two high-pass stages.
// Silent until its algorithms are built; the interface is the one every tone family has.
struct CymbalWave {
    // Free-running square phases, never reset: the squares keep their relative positions.
    std::array<int16_t, 6> squarePhase{7, 1229, 2351, 3433, 4567, 5669};

    void trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane);
    int64_t tick(const ToneFrame& frame);
    void updateRates(const ToneFrame& frame);
    void stepFast(const ToneFrame& frame);
    void stepMid(const ToneFrame& frame);
    void stepSlow(const ToneFrame& frame);
    void renormalise(const ToneFrame& frame);
    void clearAmplitude(const ToneFrame& frame);
    void fadeOut(const ToneFrame& frame);
    void choke();
};

// Step ratios of oscillators 1..5 (entry 0 unused): row 1 for C2 (wave code 22), else row 0.
inline constexpr std::array<std::array<int32_t, 6>, 2> cymbalRatioRows{{
    {0, 11385, 3847, 6271, 9805, 2105},
    {0, 18521, 3186, 13190, 1242, 11683},
}};

} // namespace zarvo
