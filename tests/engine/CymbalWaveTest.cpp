#include "ToneDriver.h"
#include "WaveTestSupport.h"

#include "engine/CymbalWave.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zarvo;
using namespace zarvo::testing;

namespace {

constexpr int32_t cymbal1Code = 21, cymbal2Code = 22, sineCode = 23;

} // namespace

// FILTER 0 still leaves the low-pass open at a quarter of full scale:
// rnd(16850^2 x 2 / 65536) = 8665. FILTER 50 opens it fully.
TEST(CymbalWave, BaseCutoff)
{
    for (auto [timbre, cutoff] : {std::pair{0, 8665}, std::pair{50, 32767}}) {
        ToneFrame frame = frameFor(cymbal1Code);
        frame.setup.timbre = timbre;
        CymbalWave wave;
        wave.configure(frame);
        wave.stepMid(frame); // filter envelope closed
        EXPECT_EQ(wave.lpC, cutoff) << timbre;
        EXPECT_EQ(wave.lpA, wrap16(32767 - cutoff)) << timbre;
    }
}

// A hit quieter than the ringing body adds a quarter of its level; a louder one restarts
// it at its own level. The square phases run on untouched.
TEST(CymbalWave, QuieterHitAddsAQuarter)
{
    ToneFrame frame = frameFor(cymbal2Code);
    CymbalWave wave;
    wave.configure(frame);
    FixedRandom random;
    wave.trigger(frame, 20000, random, 0);
    EXPECT_EQ(highHalf(wave.bodyWord), 20000);
    const auto phases = wave.squarePhase;
    wave.trigger(frame, 8000, random, 0);
    EXPECT_EQ(highHalf(wave.bodyWord), 22000);
    EXPECT_EQ(wave.bodyStart, 22000);
    EXPECT_EQ(highHalf(wave.filterEnv), 22000);
    wave.trigger(frame, 30000, random, 0);
    EXPECT_EQ(highHalf(wave.bodyWord), 30000);
    EXPECT_EQ(wave.squarePhase, phases);
    EXPECT_EQ(random.draws, 0);
}

// Up-bends on cymbals are 32768 / 528 (about 62) times shallower than on other waves, whose
// top bend is nine octaves; down-bends are not scaled.
TEST(CymbalWave, UpBendsAreShallower)
{
    auto bentFundamental = [](int32_t code, int32_t bend) {
        ToneSetup s;
        s.waveCode = code;
        s.bend = bend;
        s.bendTime = 50;
        s.pitch = 0;
        ToneDriver driver(s);
        driver.tick(32767);
        return driver.voice.increments()[0];
    };
    const ScaledValue top = toneTables().bend[100];
    const double depth = 1024.0 * top.mantissa / 32768.0 * std::ldexp(1.0, -top.exponent); // 2^9 - 1
    const double cymbalBase = toneTables().pitchIncrement[1][0];
    EXPECT_NEAR(bentFundamental(cymbal1Code, 100), cymbalBase * (1 + depth * 528 / 32768), cymbalBase * 0.01);
    EXPECT_EQ(bentFundamental(cymbal1Code, 50), cymbalBase);
    EXPECT_NEAR(bentFundamental(cymbal1Code, 0), cymbalBase / 16, 1.0);
    const double sineBase = toneTables().pitchIncrement[0][0];
    EXPECT_NEAR(bentFundamental(sineCode, 100), sineBase * (1 + depth), sineBase * 512 * 0.01);
}
