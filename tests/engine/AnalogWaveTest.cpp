#include "ToneDriver.h"
#include "WaveTestSupport.h"

#include "engine/AnalogWave.h"
#include "engine/ToneArithmetic.h"
#include "engine/WaveSteps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zarvo;
using namespace zarvo::testing;

namespace {

constexpr int32_t sineCode = 23, triangleCode = 26, sawCode = 24, squareCode = 25, pulseCode = 37;
constexpr int32_t drumHead9Code = 27;

} // namespace

// Two in-phase hits at full level can reach twice a single one, and no more.
TEST(AnalogWave, StrikeLimits)
{
    EXPECT_EQ(fullLevelLimit(0), 8192);
    EXPECT_EQ(fullLevelLimit(32767), 24575);
}

TEST(AnalogWave, SetupFromSpectraAndTimbre)
{
    struct Case { int32_t spectra, pulseOffset, ratio, mixTarget; };
    for (const Case& c : {Case{0, 32767, 512, 16384}, Case{50, 16400, 4096, 32767}, Case{99, 328, 32767, 16384}}) {
        ToneFrame frame = frameFor(pulseCode);
        frame.setup.spectra = c.spectra;
        AnalogWave wave;
        wave.configure(frame);
        EXPECT_EQ(wave.cached.pulseOffset, c.pulseOffset) << c.spectra; // 32767 is a square, 328 a narrow pulse
        EXPECT_EQ(wave.cached.ratio, c.ratio) << c.spectra;             // oscillator 2 in tune at 50
        EXPECT_EQ(wave.cached.mixTarget, c.mixTarget) << c.spectra;     // oscillator 1 alone at 50
    }
    ToneFrame frame = frameFor(triangleCode);
    frame.setup.timbre = 50;
    frame.gain = 20000;
    AnalogWave wave;
    wave.configure(frame);
    EXPECT_EQ(wave.cached.base, 32767);   // a fully open filter whatever the pitch
    EXPECT_EQ(wave.cached.gain3, 14159);  // the gain at -3 dB
}

// A silent sine starts at phase 0; the punch depth takes its share of the amplitude into
// the punch envelope, which counts twice: 2 x punch + body = 4 x amplitude.
TEST(AnalogWave, SilentSineStartsAtPhaseZeroSplitByPunchDepth)
{
    for (int32_t punch : {0, 2}) {
        ToneFrame frame = frameFor(sineCode);
        frame.setup.punch = punch;
        AnalogWave wave;
        wave.configure(frame);
        wave.phase1 = 12345;
        FixedRandom random;
        wave.trigger(frame, 32767, random, 0);
        EXPECT_EQ(wave.phase1, 0);
        EXPECT_EQ(wave.exponent, 0);
        // level^2 / 65536 = 16382; punch share m = depth x 16382 / 65536; amplitude
        // t = level / 8 + m.
        const double m = frame.punchDepth() * 16382.0 / 65536.0;
        const double t = 16383.0 / 4.0 + m;
        EXPECT_NEAR(highHalf(wave.envA), 2 * m, 4.0) << punch;
        EXPECT_NEAR(highHalf(wave.envB), 4 * (t - m), 4.0) << punch;
        EXPECT_EQ(wave.startA, highHalf(wave.envA));
        EXPECT_EQ(wave.startB, highHalf(wave.envB));
        EXPECT_EQ(wave.tick(frame), 0); // the sine is read before its phase moves
    }
}

TEST(AnalogWave, SilentTriangleStartsBothOscillatorsAtAZeroCrossing)
{
    ToneFrame frame = frameFor(triangleCode);
    AnalogWave wave;
    wave.configure(frame);
    wave.phase1 = 1000;
    wave.phase2 = 50000;
    FixedRandom random;
    wave.trigger(frame, 20000, random, 0);
    EXPECT_EQ(wave.phase1, 16384);
    EXPECT_EQ(wave.phase2, 16384);
    EXPECT_EQ(highHalf(wave.envB), 20000);
    EXPECT_EQ(wave.filterTarget, 20000);
}

// The filter envelope rises by 1721 per fast step to its target, then decays; the cutoff
// follows it from the base.
TEST(AnalogWave, FilterEnvelopeRisesThenDecays)
{
    ToneFrame frame = frameFor(squareCode);
    frame.setup.timbreEnv = 40;
    auto wave = struck<AnalogWave>(frame, 32767);
    const auto cutoffAt = [&](int32_t envelope) {
        return rnd(2 * (int64_t{wave.cached.base} * 32768 + int64_t{wave.cached.amount} * envelope));
    };
    for (int32_t step = 1; step <= 19; ++step) {
        wave.stepFast(frame);
        EXPECT_EQ(highHalf(wave.filterEnv), 1721 * step);
        EXPECT_EQ(wave.lpC, cutoffAt(1721 * step));
        EXPECT_EQ(wave.lpA, 32767 - wave.lpC);
    }
    wave.stepFast(frame); // the next rise would pass the target: it stops there
    EXPECT_EQ(highHalf(wave.filterEnv), 32767);
    EXPECT_TRUE(wave.filterDecaying);
    const int32_t open = wave.lpC;
    for (int i = 0; i < 20; ++i)
        wave.stepFast(frame);
    EXPECT_LT(highHalf(wave.filterEnv), 32767);
    EXPECT_LT(wave.lpC, open);
    EXPECT_GT(wave.lpC, cutoffAt(0));
}

// Switching A2 -> A3 -> A2 brings back A2's oscillators and filter as they were (only the
// amplitude envelopes are cleared), exactly as if A2's area had not been touched at all.
TEST(AnalogWave, EachAnalogWaveKeepsItsOwnState)
{
    auto excursion = [](int32_t otherWave) {
        ToneSetup s;
        s.waveCode = triangleCode;
        s.timbreEnv = 40;
        ToneDriver driver(s);
        driver.tick(30000);
        driver.render(777);
        for (int32_t code : {otherWave, triangleCode}) {
            driver.setup.waveCode = code;
            driver.voice.scheduleWave(code, 1016, true);
            driver.render(1016);
            if (code == otherWave)
                driver.tick(25000); // the other wave plays and runs its own area
            driver.render(500);
        }
        std::vector<int64_t> out{driver.tick(30000)};
        const auto rest = driver.render(3000);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    const auto viaSaw = excursion(sawCode);
    EXPECT_EQ(viaSaw, excursion(drumHead9Code)); // a partial-bank wave leaves the analog areas alone
    EXPECT_EQ(viaSaw, excursion(squareCode));

    ToneSetup fresh;
    fresh.waveCode = triangleCode;
    fresh.timbreEnv = 40;
    ToneDriver unused(fresh);
    std::vector<int64_t> out{unused.tick(30000)};
    const auto rest = unused.render(3000);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_NE(viaSaw, out); // the restored state is not a fresh one
}
