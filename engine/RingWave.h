#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The ring waves r1, r2 (selector 7): ten sine partials with their own envelopes,
// ring-modulated and low-pass filtered.
// Silent until its algorithms are built; the interface is the one every tone family has.
struct RingWave {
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

// Step ratios of partials 1..9 (entry 0 unused): row 1 for r2 (wave code 39), else row 0.
inline constexpr std::array<std::array<int32_t, 10>, 2> ringRatioRows{{
    {0, 15729, 17934, 14738, 17568, 15420, 17258, 15740, 16916, 15683},
    {0, 32767, 32767, 32767, 20480, 15124, 12072, 10082, 9156, 7910},
}};

} // namespace zarvo
