#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The FM waves (selector 8: F1, F5, F6, a three-operator chain; selector 9: F2, F3, F4,
// C3, three modulator and carrier pairs). fadeOut touches the selector in force, choke both.
// Silent until its algorithms are built; the interface is the one every tone family has.
struct FmWave {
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

} // namespace zarvo
