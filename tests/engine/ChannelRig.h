#pragma once

// Drives one channel's noise channel and click voice on the engine's schedule, so the
// units can be tested before and apart from the engine: a hit restarts the stage counter
// at ...8 and runs that tick's slow step first, each tick runs at most one group of slow
// steps, the noise source advances before the channel ticks and the click ticks last.

#include "engine/ClickVoice.h"
#include "engine/NoiseChannel.h"
#include "engine/NoiseSource.h"

#include <cstdint>

namespace zarvo::test {

inline void dispatchStages(uint16_t c, NoiseChannel& noise, ClickVoice& click)
{
    if ((c & 1) != 0) {
        noise.envelopeStep();
        click.stepA();
    } else if ((c & 3) == 2) {
        click.stepB();
    } else if ((c & 15) == 8) {
        click.stepC();
    } else if ((c & 31) == 16) {
        noise.filterEnvelopeStep();
    } else if ((c & 0xFF) == 0x80) {
        noise.rangeStep();
    }
}

struct ChannelRig {
    NoiseSource source;
    NoiseChannel noise;
    ClickVoice click;
    NoiseEnvelopeSetup envelope;
    int32_t clickType = 0;
    int32_t clickLevel = 0;
    uint16_t counter = 0;
    int32_t noiseSample = 0;

    ChannelRig()
    {
        noise.setMixGain(65532);
        noise.setFilterEnvAmount(50);
        noise.setEnvelope(envelope, false);
        click.setup(0, 0);
    }

    // One tick; with hitLevel >= 0 a hit starts in it.
    void tick(int32_t hitLevel = -1, bool echo = false)
    {
        if (hitLevel >= 0)
            counter = static_cast<uint16_t>((counter & 0xFFF8) | 8);
        dispatchStages(counter, noise, click);
        if (hitLevel >= 0) {
            noise.setEnvelope(envelope, false);
            click.setup(clickType, clickLevel);
            noise.trigger(hitLevel, echo);
            click.trigger(hitLevel);
        }
        source.step();
        noiseSample = source.sample(0, false);
        noise.tick(noiseSample);
        click.tick(noiseSample);
        ++counter;
    }

    void run(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            tick();
    }

    int32_t levelHigh() const { return noise.level >> 16; }
};

} // namespace zarvo::test
