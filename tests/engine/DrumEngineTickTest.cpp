/*
 * Runs the engine tick by tick and checks how sound passes from the channels through the mixer to
 * the outputs. Overrides put chosen tone, noise and click values into a channel, and taps expose
 * the stages in between, so results can be compared with exact numbers. Two timings shape the
 * tests: a channel's output is heard one tick after it is computed, and mixer gains move on one
 * tick in four, so tests of steady levels let the gains settle first.
 */
#include "EngineTestSupport.h"

#include "engine/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zarvo;
using namespace zarvo::test;

namespace {

UnitOverrides toneOn(int32_t channel, int64_t tone)
{
    UnitOverrides o{};
    o[static_cast<size_t>(channel)].tone = tone;
    return o;
}

// What the engine's own mixer makes of the channel outputs a tick left in its taps.
Frame mixedFromTaps(const DrumEngine& engine, const ChannelTaps& taps, const std::array<int32_t, numChannels>& bus)
{
    // Taps 24 to 29 hold the six channel outputs. The mix uses the gains as they stand now, so it
    // predicts the next tick only once they have settled.
    std::array<int64_t, numChannels> v{};
    for (size_t c = 0; c < numChannels; ++c)
        v[c] = taps[24 + c];
    Frame out{};
    engine.mixer().mix(v, bus, out);
    return out;
}

bool silent(const Frame& f)
{
    for (int32_t s : f)
        if (s != 0)
            return false;
    return true;
}

} // namespace

TEST(DrumEngineTick, AChannelReachesTheOutputsOneTickAfterItWasComputed)
{
    auto engine = makeEngine();
    settleGains(*engine);
    const UnitOverrides pulse = toneOn(0, int64_t{1} << 30);
    ChannelTaps taps{};
    const Frame during = tickOnce(*engine, &pulse, &taps);
    EXPECT_TRUE(silent(during));
    ASSERT_NE(taps[24], 0);

    const Frame expected = mixedFromTaps(*engine, taps, {});
    const UnitOverrides none{};
    const Frame after = tickOnce(*engine, &none);
    EXPECT_EQ(after, expected);
    EXPECT_GT(after[0], 0);
    EXPECT_EQ(after[0], after[1]);
    EXPECT_TRUE(silent(tickOnce(*engine, &none)));
}

TEST(DrumEngineTick, ChannelPathCombinesToneNoiseAndClick)
{
    auto engine = makeEngine();
    struct Case { int32_t noise, shift; int64_t u; };
    const Case cases[] = {
        {1000, 0, int64_t{1000} << 16},
        {1000, 3, (int64_t{1000} << 16) >> 3},
        {-1000, 2, (int64_t{-1000} << 16) >> 2},
        {1000, -2, int64_t{4000} << 16},
        {1000, 100, 0},            // a shift above 63 counts as 63
        {-1000, 100, -1},
        {1000, -40, accMax},       // a large negative shift saturates
        {-1000, -40, accMin},
    };
    for (const Case& k : cases) {
        UnitOverrides o{};
        o[2].noise = k.noise;
        o[2].noiseShift = k.shift;
        o[2].tone = 12345;
        o[2].click = -7;
        ChannelTaps taps{};
        tickOnce(*engine, &o, &taps);
        // For noise 1000 and shift 3, k.u is 65536000 >> 3 = 8192000 and u is 8204345. A quarter
        // of that is 2051086, and the click's -458752 brings it to 1592334 before packing. sat40
        // matters in the accMax case, where adding the tone would pass the limit.
        const int64_t u = sat40(12345 + k.u);
        EXPECT_EQ(taps[2], u) << k.noise << " >> " << k.shift;
        EXPECT_EQ(taps[8], u >> 2);
        // Distortion amount 0 passes its input through; the click joins after it.
        EXPECT_EQ(taps[14], u >> 2);
        EXPECT_EQ(taps[20], pack((u >> 2) + (int64_t{-7} << 16)));
    }
}

TEST(DrumEngineTick, PanZeroKeepsTheRightOutputAtExactlyZero)
{
    auto engine = makeEngine();
    engine->setParam(0, param::pan, 0);
    bool leftSounded = false;
    for (int i = 0; i < 7000; ++i) {
        // Steps through -3 to 3 times 2^34, so both signs and loud levels are tried. The gains are
        // not settled first, which covers the ramp up from silence as well.
        const UnitOverrides o = toneOn(0, (i % 7 - 3) * (int64_t{1} << 34));
        const Frame out = tickOnce(*engine, &o);
        ASSERT_EQ(out[1], 0) << "tick " << i;
        leftSounded = leftSounded || out[0] != 0;
    }
    EXPECT_TRUE(leftSounded);
}

TEST(DrumEngineTick, ChannelOnADisabledAuxBusPlaysOnTheMainBus)
{
    auto engine = makeEngine();
    engine->setOutput(4, 3);
    settleGains(*engine);
    const UnitOverrides o = toneOn(4, int64_t{1} << 30);
    // Ticks twice because the outputs lag the channels by one tick, so the first frame may still
    // carry sound from before a change.
    auto steady = [&] {
        tickOnce(*engine, &o);
        return tickOnce(*engine, &o);
    };

    Frame out = steady();
    // Outputs come in left and right pairs: bus 3 is at 6 and 7, the main bus at 0 and 1.
    EXPECT_NE(out[6], 0);
    EXPECT_NE(out[7], 0);
    EXPECT_EQ(out[0], 0);
    const int32_t onAux = out[6];

    engine->setBusEnabled(3, false);
    out = steady();
    EXPECT_EQ(out[0], onAux);
    EXPECT_EQ(out[1], onAux);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(engine->routing(4).output, 3); // the routing itself is kept

    engine->setBusEnabled(3, true);
    out = steady();
    EXPECT_EQ(out[6], onAux);
    EXPECT_EQ(out[0], 0);
}

TEST(DrumEngineTick, MixerGainsSmoothOnTicksTwoSixTenAfterConstruction)
{
    auto engine = makeEngine();
    std::vector<int32_t> gains;
    for (int i = 0; i < 11; ++i) {
        tickOnce(*engine);
        gains.push_back(engine->mixer().gainLeft[0]);
    }
    for (int tick = 1; tick <= 11; ++tick) {
        // gains[tick - 1] is the value after a tick and gains[tick - 2] the one before it; ahead
        // of the first tick the gain is 0.
        const int32_t before = tick == 1 ? 0 : gains[static_cast<size_t>(tick - 2)];
        const bool smoothed = tick % 4 == 2;
        EXPECT_EQ(gains[static_cast<size_t>(tick - 1)] != before, smoothed) << "tick " << tick;
    }
}

TEST(DrumEngineTick, MuteAndSoloRampTheAffectedChannels)
{
    auto engine = makeEngine();
    settleGains(*engine);
    const int32_t full = engine->mixer().gainLeft[0];
    ASSERT_EQ(full, 32762);

    engine->setSolo(2, true);
    // Four ticks hold exactly one smoothing step wherever the counter stands, so the gain has
    // moved once but not arrived.
    tickMany(*engine, 4);
    EXPECT_LT(engine->mixer().gainLeft[0], full); // falling, not cut
    EXPECT_GT(engine->mixer().gainLeft[0], 0);
    settleGains(*engine);
    for (int32_t c = 0; c < numChannels; ++c)
        EXPECT_EQ(engine->mixer().gainLeft[static_cast<size_t>(c)], c == 2 ? full : 0) << c;

    engine->setSolo(4, true); // two soloed channels both play
    engine->setMute(2, true); // mute wins over solo
    settleGains(*engine);
    EXPECT_EQ(engine->mixer().gainLeft[4], full);
    EXPECT_EQ(engine->mixer().gainLeft[2], 0);
    EXPECT_EQ(engine->mixer().gainLeft[0], 0);

    engine->setSolo(2, false);
    engine->setSolo(4, false);
    engine->setMute(2, false);
    settleGains(*engine);
    for (int32_t c = 0; c < numChannels; ++c)
        EXPECT_EQ(engine->mixer().gainRight[static_cast<size_t>(c)], full) << c;
}

TEST(DrumEngineTick, CountersWrapWithoutChangingBehaviour)
{
    auto engine = makeEngine();
    tickMany(*engine, 65536 + 3);
    // The stage counter wraps at 65536 while the sample clock runs on. As 65536 is a multiple of
    // 4, the wrap leaves the smoothing rhythm unbroken.
    EXPECT_EQ(engine->stageCounter(0), 3);
    EXPECT_EQ(engine->sampleClock(), 65539);
    // Smoothing still runs on the ticks where the wrapped counter is 2 mod 4.
    engine->setParam(1, param::level, 0);
    tickOnce(*engine); // counter 4
    const int32_t g = engine->mixer().gainLeft[1];
    tickOnce(*engine); // 5
    tickOnce(*engine); // 6: smooth
    EXPECT_LT(engine->mixer().gainLeft[1], g);
}
