#pragma once

#include "engine/ToneRandom.h"
#include "engine/ToneSetup.h"

#include <cstdint>

namespace zarvo {

// Algorithm selector 0..12 of a wave code.
int32_t algorithmForWave(int32_t waveCode);

// The tonal half of a channel. Silent placeholder with the final interface until the
// tone unit lands; it keeps only the setup and wave bookkeeping the engine reads.
struct ToneVoice {
    ToneVoice();
    void setSetup(const ToneSetup& setup, uint32_t flags); // flags 1,2,4,8,16,32
    void scheduleWave(int32_t waveCode, int32_t countdown, bool fade);
    void commitPendingWave();
    void countDownWave();
    void trigger(int32_t level, ToneRandom& random, int32_t lane);
    int64_t tick(); // also stored in lastOutput
    void stepFast();
    void stepMid();
    void stepSlow();
    void stepBend();
    void renormalise();
    void choke();
    void setGain(int32_t gain);

    int32_t pitchOffset = 0;
    int64_t lastOutput = 0;

    // Read by the engine: the setup in force (its waveCode is the wave playing) and
    // the wave waiting to replace it, -1 when none.
    ToneSetup setup;
    int32_t pendingWave = -1;

private:
    void switchWave();

    int32_t waveCountdown = 0;
    int32_t gain = 0;
};

} // namespace zarvo
