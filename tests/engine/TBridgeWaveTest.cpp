#include "ToneDriver.h"
#include "WaveTestSupport.h"

#include "engine/TBridgeWave.h"
#include "engine/ToneArithmetic.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zarvo;
using namespace zarvo::testing;

namespace {

constexpr int32_t tbridgeCode = 35;

ToneFrame tbridgeFrame(int32_t timbre, int32_t timbreEnv)
{
    ToneFrame frame = frameFor(tbridgeCode);
    frame.increment[1] = 900;
    frame.setup.timbre = timbre;
    frame.setup.timbreEnv = timbreEnv;
    return frame;
}

} // namespace

// OSC MIX 50 puts oscillator 1 at -9 dB and oscillator 2 at full level, whatever the hit;
// OSC MIX and MIX VELOCITY at 0 leave oscillator 2 silent.
TEST(TBridgeWave, OscillatorMix)
{
    for (int32_t level : {32767, 3000}) {
        ToneFrame frame = tbridgeFrame(50, 0);
        const auto wave = struck<TBridgeWave>(frame, level);
        EXPECT_EQ(wave.level1, 11627) << level;
        EXPECT_EQ(wave.level2, 32767) << level;
    }
    ToneFrame frame = tbridgeFrame(0, 0);
    auto wave = struck<TBridgeWave>(frame, 32767);
    EXPECT_EQ(wave.level1, 32767);
    EXPECT_EQ(wave.level2, 0);
    EXPECT_EQ(highHalf(wave.wordC), 1); // the retuned amplitude never falls below 1
    EXPECT_GT(highHalf(wave.wordB), 16000);

    // MIX VELOCITY moves the balance toward oscillator 2 for harder hits.
    ToneFrame soft = tbridgeFrame(0, 50), hard = soft;
    EXPECT_LT(struck<TBridgeWave>(soft, 6000).level2, struck<TBridgeWave>(hard, 32767).level2);
}

// Each body is held for one period of its oscillator in fast steps before it decays; the
// punch part decays at once.
TEST(TBridgeWave, BodiesAreHeldForAPeriod)
{
    ToneFrame frame = tbridgeFrame(25, 0);
    frame.setup.decayType = 1;
    TBridgeWave wave;
    wave.configure(frame);
    wave.stepSlow(frame);
    EXPECT_EQ(wave.hold1, 65535 / 450);
    EXPECT_EQ(wave.hold2, 65535 / 900);
    FixedRandom random;
    frame.setup.punch = 3;
    wave.trigger(frame, 32767, random, 0);
    const int32_t bodyB = wave.wordB, bodyC = wave.wordC, punch = wave.wordA;
    for (int32_t step = 0; step < 72; ++step)
        wave.stepFast(frame);
    EXPECT_LT(wave.wordA, punch);
    EXPECT_EQ(wave.wordC, bodyC);
    wave.stepFast(frame);
    EXPECT_LT(wave.wordC, bodyC);
    for (int32_t step = 73; step < 145; ++step)
        wave.stepFast(frame);
    EXPECT_EQ(wave.wordB, bodyB);
    wave.stepFast(frame);
    EXPECT_LT(wave.wordB, bodyB);
}

// The pitch starts up to three times higher and falls back within about half a period.
TEST(TBridgeWave, SweepStartsHighAndDiesWithinHalfAPeriod)
{
    ToneFrame frame = tbridgeFrame(25, 0);
    TBridgeWave wave;
    wave.configure(frame);
    wave.stepSlow(frame);
    FixedRandom random;
    wave.trigger(frame, 32767, random, 0);
    std::vector<int32_t> steps;
    for (int i = 0; i < 200; ++i) {
        const uint16_t before = wave.phase1;
        wave.tick(frame);
        steps.push_back(static_cast<uint16_t>(wave.phase1 - before));
    }
    EXPECT_NEAR(steps[0], 3 * 450, 2);
    EXPECT_LT(steps[36], 2 * 450);
    EXPECT_LE(steps[72], 450 + 15); // 36 dB down after half a period
    EXPECT_EQ(steps[199], 450);
}

// The first hit of a fresh voice sounds like any later one: the holds and sweeps come from
// the voice's pitch and the wave's second partial, not from increments never computed.
TEST(TBridgeWave, FreshVoiceHitsLikeARunningOne)
{
    ToneSetup s;
    s.waveCode = tbridgeCode;
    s.pitch = 200;
    ToneDriver fresh(s), running(s);
    running.render(1024); // the same stage phases
    std::vector<int64_t> a{fresh.tick(32767)}, b{running.tick(32767)};
    const auto restA = fresh.render(6000), restB = running.render(6000);
    a.insert(a.end(), restA.begin(), restA.end());
    b.insert(b.end(), restB.begin(), restB.end());
    EXPECT_EQ(a, b);
}
