#pragma once

// Drives one tone voice the way the engine does: per tick the wave countdown, the
// control-rate step due for the stage counter, then the hit (if any), then the sample.

#include "engine/ToneRandom.h"
#include "engine/ToneVoice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zarvo::testing {

struct ToneDriver {
    ToneVoice voice;
    XorShiftRandom ownRandom;
    ToneRandom* random = &ownRandom;
    ToneSetup setup;
    uint16_t counter = 0;
    int32_t lane = 0;

    explicit ToneDriver(const ToneSetup& s = {}) : setup(s)
    {
        voice.setGain(32767);
        voice.setSetup(setup, 0);
        voice.commitPendingWave();
    }

    void stage()
    {
        if ((counter & 1) != 0)
            voice.stepFast();
        else if ((counter & 3) == 2)
            voice.stepMid();
        else if ((counter & 15) == 8)
            voice.stepSlow();
        else if ((counter & 31) == 16)
            voice.stepBend();
        else if ((counter & 0xFF) == 0x80)
            voice.renormalise();
    }

    // One tick; a level above 0 starts a hit in it.
    int64_t tick(int32_t hitLevel = 0, int32_t pitchOffset = 0)
    {
        voice.countDownWave();
        if (hitLevel > 0)
            counter = static_cast<uint16_t>((counter & 0xFFF8) | 8);
        stage();
        if (hitLevel > 0) {
            voice.commitPendingWave();
            voice.setSetup(setup, 0);
            voice.pitchOffset = pitchOffset;
            voice.trigger(hitLevel, *random, lane);
        }
        const int64_t out = voice.tick();
        ++counter;
        return out;
    }

    std::vector<int64_t> render(int32_t ticks)
    {
        std::vector<int64_t> out;
        out.reserve(static_cast<size_t>(ticks));
        for (int32_t i = 0; i < ticks; ++i)
            out.push_back(tick());
        return out;
    }
};

// The largest absolute sample of out[from, to).
inline int64_t peakOf(const std::vector<int64_t>& out, size_t from, size_t to)
{
    int64_t peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(out[i]));
    return peak;
}

} // namespace zarvo::testing
