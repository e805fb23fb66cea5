#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

TEST(TimedControl, HitsStartOnTheSixteenTickBoundaryAfterTheEventClockTookThem)
{
    auto engine = makeEngine(true);
    EXPECT_TRUE(engine->isTimedControl());
    EXPECT_TRUE(engine->mixer().timedControl);
    engine->trigger(0, 100);
    EXPECT_EQ(engine->hitCounts[0].load(), 1);
    EXPECT_TRUE(engine->pendingTriggers().empty()); // not the tick-exact queue

    tickOnce(*engine); // the event clock takes the trigger at once
    EXPECT_EQ(engine->timedState().pendingVelocity[0], 100);
    tickMany(*engine, 6);
    EXPECT_FALSE(engine->echoesPending());
    tickOnce(*engine); // tick 8: smoothing counter 8 mod 16
    EXPECT_TRUE(engine->echoesPending());
    EXPECT_EQ(engine->timedState().pendingVelocity[0], 0);

    // Later triggers wait for the event clock (every 7800/256 ticks).
    engine->setChromatic(3, true);
    engine->setChromaticChannel(3, 2);
    engine->noteOn(70, 90, 2);
    tickMany(*engine, 22); // up to tick 30
    EXPECT_EQ(engine->timedState().pendingVelocity[3], 0);
    tickOnce(*engine); // tick 31 passes 30.47
    EXPECT_EQ(engine->timedState().pendingVelocity[3], 90);
    EXPECT_EQ(engine->pitchOffset(3), 20);
    EXPECT_EQ(engine->toneVoice(3).pitchOffset, 20);
}

TEST(TimedControl, QueueHolds256TriggersAndDropsTheRestUncounted)
{
    auto engine = makeEngine(true);
    for (int i = 0; i < 300; ++i)
        engine->trigger(1, 50);
    EXPECT_EQ(engine->hitCounts[1].load(), 256);
}

namespace {

// A timed engine whose `channel` was hit at full velocity in tick 8, control step 1.
std::unique_ptr<DrumEngine> timedEngineWithEcho(int32_t channel, int32_t feedback)
{
    auto engine = makeEngine(true);
    engine->setParam(channel, param::echo_feedback, feedback);
    engine->setParam(channel, param::echo_amount, 20);
    engine->trigger(channel, 127);
    tickMany(*engine, 8);
    return engine;
}

} // namespace

TEST(TimedControl, EchoRepeatsOnTheControlClock)
{
    auto engine = timedEngineWithEcho(0, 21);
    ASSERT_TRUE(engine->echoesPending());
    EXPECT_EQ(engine->timedState().slots[0].due, 1 + 375); // 45000 / 120 bpm steps

    // Control step 376 comes after 375 x 13001/256 ticks; the echo clock looks every
    // 24375/256 ticks and the repeat starts on the next 16-tick boundary.
    tickMany(*engine, 19045 - 8);
    int64_t freedAt = -1;
    for (int i = 0; i < 100 && freedAt < 0; ++i) {
        tickOnce(*engine);
        if (!engine->echoesPending())
            freedAt = engine->sampleClock();
    }
    ASSERT_GT(freedAt, 0);
    EXPECT_LE(freedAt, 19045 + 96);
    EXPECT_EQ(engine->timedState().pendingEchoLevel[0], 32511);
    tickMany(*engine, 16);
    EXPECT_EQ(engine->timedState().pendingEchoLevel[0], 0);
}

TEST(TimedControl, RemovedEchoesKeepTheirSlotAndEndSilently)
{
    auto engine = timedEngineWithEcho(2, 22);
    engine->setParam(2, param::echo_feedback, 5);
    const EchoSlot& slot = engine->timedState().slots[0];
    EXPECT_EQ(slot.channel, 2);
    EXPECT_EQ(slot.level, 0);
    EXPECT_EQ(slot.repeats, -1);
    EXPECT_TRUE(engine->echoesPending());
    for (int i = 0; i < 19200; ++i) {
        tickOnce(*engine);
        ASSERT_EQ(engine->timedState().pendingEchoLevel[2], 0);
    }
    EXPECT_FALSE(engine->echoesPending());
}

TEST(TimedControl, ParametersApplyAtOnce)
{
    auto engine = makeEngine(true);
    engine->setParam(1, param::tone_decay, 40);
    EXPECT_EQ(engine->toneVoice(1).setup().decay, 40);
    // A wave edit is forced through the voice's own change, counted down every
    // fourth control step: five counts, the fifth at control step 20 (tick 965).
    engine->setParam(1, param::tone_wave, 0);
    EXPECT_EQ(engine->toneVoice(1).pendingWave(), 23);
    tickMany(*engine, 964);
    EXPECT_EQ(engine->toneVoice(1).setup().waveCode, 7);
    tickMany(*engine, 2);
    EXPECT_EQ(engine->toneVoice(1).setup().waveCode, 23);
}
