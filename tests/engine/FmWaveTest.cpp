#include "WaveTestSupport.h"

#include "engine/FmWave.h"
#include "engine/ToneArithmetic.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::testing;

namespace {

constexpr int32_t fm1Code = 28, fm2Code = 29, fm3Code = 30, fm4Code = 31, cymbal3Code = 34;

} // namespace

// Pair gains are 16384 + (o >> 1): 12288..20480 at the full random depth of 8192. F2 has no
// random depth, and a voice struck again before it has decayed (exponent 0) has none
// either; both draws happen every time.
TEST(FmWave, PairGainsFromTwoDraws)
{
    struct Case { int32_t code, exponent; int16_t draw; int32_t gain; };
    for (const Case& c : {Case{fm3Code, 16, -32768, 12288}, Case{fm3Code, 16, 32767, 20480},
                          Case{cymbal3Code, 16, -32768, 12288}, Case{fm4Code, 16, 32767, 20480},
                          Case{fm3Code, 0, -32768, 16384}, Case{fm2Code, 16, -32768, 16384}}) {
        ToneFrame frame = frameFor(c.code);
        FmWave wave;
        wave.configure(frame);
        wave.pairs.exponent = c.exponent;
        FixedRandom random(c.draw);
        wave.trigger(frame, 32767, random, 0);
        EXPECT_EQ(random.draws, 2) << c.code;
        EXPECT_EQ(wave.pairs.opGain[0], c.gain) << c.code << " " << c.exponent << " " << c.draw;
        EXPECT_EQ(wave.pairs.opGain[1], c.gain) << c.code;
        EXPECT_EQ(wave.pairs.opGain[2], 16384) << c.code;
        EXPECT_EQ(wave.pairs.exponent, 0);
    }
}

// F4 SPREAD 50 tunes all three carriers alike: they move together.
TEST(FmWave, SpreadFiftyMakesTheCarriersCoincide)
{
    ToneFrame frame = frameFor(fm4Code);
    FmWave wave;
    wave.configure(frame);
    EXPECT_EQ(wave.cached.step1, 16384);
    EXPECT_EQ(wave.cached.step2, 16384);
    FixedRandom random;
    wave.trigger(frame, 30000, random, 0);
    for (int i = 0; i < 300; ++i)
        wave.tick(frame);
    EXPECT_EQ(wave.pairs.carPhase[0], wave.pairs.carPhase[1]);
    EXPECT_EQ(wave.pairs.carPhase[1], wave.pairs.carPhase[2]);
    EXPECT_NE(wave.pairs.carPhase[0], 0);
}

// F1 with FM AMOUNT and FM ENV at 0 is a plain sine: once the modulation filter has
// settled the carrier advances by the fundamental each tick. Any FM AMOUNT bends it.
TEST(FmWave, ChainWithoutModulationIsASine)
{
    for (int32_t amount : {0, 30}) {
        ToneFrame frame = frameFor(fm1Code);
        frame.setup.timbre = amount;
        frame.setup.timbreEnv = 0;
        FmWave wave;
        wave.configure(frame);
        FixedRandom random;
        wave.trigger(frame, 32767, random, 0);
        EXPECT_EQ(random.draws, 0);
        bool steady = true;
        for (int i = 0; i < 2000; ++i) {
            const uint16_t before = wave.chain.phaseCarrier;
            wave.tick(frame);
            if (i >= 1000)
                steady = steady && static_cast<uint16_t>(wave.chain.phaseCarrier - before) == 450;
        }
        EXPECT_EQ(steady, amount == 0) << amount;
    }
}
