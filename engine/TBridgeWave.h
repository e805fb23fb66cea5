#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The T-bridge wave t1 (selector 6): two sine oscillators whose pitch sweeps down
// after a hit, with held body envelopes.
// Silent until its algorithms are built; the interface is the one every tone family has.
struct TBridgeWave {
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
