#pragma once

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"

#include <array>
#include <cstdint>

namespace zarvo {

// The analog waves A1..A6 (selectors 0..5): one or two oscillators, a four-pole
// low-pass with its own envelope, a punch and a body envelope. The voice keeps one saved
// copy per selector and swaps whole copies, so the struct is its state area.
// Silent until its algorithms are built; the interface is the one every tone family has.
struct AnalogWave {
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
