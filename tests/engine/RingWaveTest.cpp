#include "WaveTestSupport.h"

#include "engine/RingWave.h"
#include "engine/ToneArithmetic.h"

#include <gtest/gtest.h>

#include <array>

using namespace zarvo;
using namespace zarvo::testing;

namespace {

constexpr int32_t ring1Code = 38;

} // namespace

// A freshly struck voice (exponent 0) gives every partial full gain; once the previous hit
// has decayed (exponent 16) a negative draw lowers partial 1 by half its depth and the
// others by their full depth. Nine draws happen either way.
TEST(RingWave, RandomStrikeGainsFollowTheDecay)
{
    struct Case { int32_t exponent; int16_t draw; std::array<int32_t, 10> gains; };
    const Case cases[] = {
        {0, -32768, {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}},
        {16, -32768, {32767, 16384, 0, 0, 0, 0, 0, 0, 0, 0}},
        {16, 32767, {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}},
    };
    for (const Case& c : cases) {
        ToneFrame frame = frameFor(ring1Code);
        RingWave wave;
        wave.configure(frame);
        wave.exponent = c.exponent;
        FixedRandom random(c.draw);
        wave.trigger(frame, 32767, random, 0);
        EXPECT_EQ(random.draws, 9);
        EXPECT_EQ(wave.strikeGain, c.gains) << c.exponent << " " << c.draw;
        EXPECT_EQ(wave.exponent, 0);
        for (size_t i = 1; i < 10; ++i) // each partial starts at its gain times half the level
            EXPECT_NEAR(wave.partialStart[i], c.gains[i] * 16383.0 / 32768.0, 1.0) << i;
    }
}

// With MOD PITCH 50 the modulator runs at twice the fundamental.
TEST(RingWave, ModulatorAtTwiceTheFundamental)
{
    ToneFrame frame = frameFor(ring1Code);
    RingWave wave;
    wave.configure(frame);
    for (int i = 0; i < 5; ++i) {
        const uint16_t before = wave.modPhase;
        wave.tick(frame);
        EXPECT_EQ(static_cast<uint16_t>(wave.modPhase - before), 900);
    }
}

// The filter envelope climbs by 3441 per step to the hit's level, then decays; the cutoff
// sits on the pitch-following base when the envelope is closed.
TEST(RingWave, FilterEnvelopeClimbsThenDecays)
{
    ToneFrame frame = frameFor(ring1Code);
    frame.setup.timbreEnv = 50;
    auto wave = struck<RingWave>(frame, 20000);
    for (int32_t step = 1; step <= 5; ++step) {
        wave.stepMid(frame);
        EXPECT_EQ(highHalf(wave.filterEnv), 3441 * step);
    }
    wave.stepMid(frame);
    EXPECT_EQ(highHalf(wave.filterEnv), 20000);
    EXPECT_TRUE(wave.filterDecaying);
    wave.stepMid(frame);
    EXPECT_LT(highHalf(wave.filterEnv), 20000);
    EXPECT_EQ(wave.lpA, 32767 - wave.lpC);
    EXPECT_EQ(wave.cached.base, 1384); // tone_timbre 0 at tone_pitch 120
}
