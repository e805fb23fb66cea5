#pragma once

// Drives one tone family's state area directly, with a frame set up by hand.

#include "engine/ToneFrame.h"
#include "engine/ToneRandom.h"
#include "engine/ToneVoice.h"

#include <cstdint>

namespace zarvo::testing {

// The frame of a wave at full gain, its fundamental at tone_pitch 120 (about 261.5 Hz).
inline ToneFrame frameFor(int32_t waveCode, int32_t fundamental = 450)
{
    ToneFrame frame;
    frame.setup.waveCode = waveCode;
    frame.algorithm = algorithmForWave(waveCode);
    frame.gain = 32767;
    frame.increment[0] = fundamental;
    return frame;
}

// A random source that always gives the same value and counts its draws.
struct FixedRandom final : ToneRandom {
    explicit FixedRandom(int16_t v = 0) : value(v) {}
    int16_t value;
    int draws = 0;
    int16_t next(int32_t) override { return ++draws, value; }
};

// A family's area configured for the frame and struck once at `level`.
template <class Wave>
Wave struck(ToneFrame& frame, int32_t level, int16_t draw = 0)
{
    Wave wave;
    wave.configure(frame);
    FixedRandom random(draw);
    wave.trigger(frame, level, random, 0);
    return wave;
}

} // namespace zarvo::testing
