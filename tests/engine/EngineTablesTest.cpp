/*
 * Checks the fixed-point helpers and the constant tables that the engine reads while it makes
 * sound. The helpers are tried at ties and at their limits. Tables are compared with literal
 * values at their ends and at a few steps between, then tested for shape, such as symmetry or
 * steady growth, and for the range of their coefficients. All tests read the same shared tables
 * through accessor functions and change nothing, so they can run in any order.
 */
#include "engine/ClickTable.h"
#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"
#include "engine/ToneTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

using namespace zarvo;

TEST(FixedPoint, RoundingSaturationAndPacking)
{
    EXPECT_EQ(rnd(0x8000), 0);              // tie, lowest kept bit 0: stays
    EXPECT_EQ(rnd(0x18000), 2);             // tie, lowest kept bit 1: rounds up to even
    EXPECT_EQ(rnd(0x8001), 1);
    EXPECT_EQ(rnd(-0x8000), 0);             // -0.5 ties to even 0
    // -1.5 goes to -2, its even neighbour. Together with the lines above this shows that ties go
    // to even, not upward or away from zero.
    EXPECT_EQ(rnd(-0x18000), -2);
    EXPECT_EQ(rnd(accMax), 32767);
    EXPECT_EQ(rnd(accMin), -32768);
    // 32767 * 32767 * 2 is 2147352578, and dividing by 65536 gives just over 32766, so full scale
    // times full scale loses one unit.
    EXPECT_EQ(fmul(32767, 32767), 32766);
    // The exact result would be 32768, one more than 16 bits can hold.
    EXPECT_EQ(fmul(-32768, -32768), 32767); // clamped
    EXPECT_EQ(sat40(int64_t{1} << 45), accMax);
    EXPECT_EQ(pack(accMax), INT32_MAX);
    EXPECT_EQ(pack(accMin), INT32_MIN);
    // The integer half, 40000, is clamped to 0x7FFF while the low half, 0x1234, passes through.
    // Clamping the whole word would have given 0x7FFFFFFF instead.
    EXPECT_EQ(pack((int64_t{40000} << 16) | 0x1234), static_cast<int32_t>(0x7FFF1234)); // fraction kept
    EXPECT_EQ(pack(-0x12345), -0x12345);
    EXPECT_EQ(wmul(int64_t{16384} << 16, 32767), int64_t{16384} * 32767 * 2);
    // Here the input is only a fraction, half of one integer unit. The doubled product is shifted
    // down by 16 bits and gives 32767, so the low bits of the wide operand take part in the
    // result.
    EXPECT_EQ(wmul(0x8000, 32767), (0x8000LL * 32767 * 2) >> 16);
    // Wrapping keeps the low 16 bits, 0x8000, and reads them as signed, where `rnd` would round
    // and clamp.
    EXPECT_EQ(wrap16(0x18000), -32768);
    EXPECT_EQ(wrapU16(-1), 0xFFFFu);
}

TEST(EngineTables, TellingValues)
{
    const auto& t = engineTables();
    struct Case { const char* name; int32_t actual; int32_t expected; };
    // The velocity curves lie end to end with 33 points each, so point p of curve n is at (n - 1)
    // * 33 + p; the last entry reads index 164. The sine's negative peak is -32767, not -32768,
    // which keeps the two halves mirror images.
    const Case cases[] = {
        {"sine[0]", t.sine[0], 0}, {"sine[512]", t.sine[512], 32767}, {"sine[1024]", t.sine[1024], 0},
        {"sine[1536]", t.sine[1536], -32767}, {"sine[2048]", t.sine[2048], 0},
        {"ringIncrement[1]", t.ringIncrement[1], 2}, {"ringIncrement[25]", t.ringIncrement[25], 171},
        {"ringIncrement[50]", t.ringIncrement[50], 3600},
        {"driveGain[1]", t.driveGain[1], 1322}, {"driveGain[50]", t.driveGain[50], 32459},
        {"driveMakeup[1]", t.driveMakeup[1], 32767},
        {"driveMakeup[2]", t.driveMakeup[2], 23952}, {"driveMakeup[50]", t.driveMakeup[50], 7336},
        {"sampleHoldRate[1]", t.sampleHoldRate[1], 31479}, {"sampleHoldRate[50]", t.sampleHoldRate[50], 267},
        {"driveCurve[0]", t.driveCurve[0], -32768}, {"driveCurve[128]", t.driveCurve[128], 0},
        {"decayLength[0]", t.decayLength[0], 38}, {"decayLength[25]", t.decayLength[25], 9518},
        {"decayLength[50]", t.decayLength[50], 152344}, {"decayKnee[50]", t.decayKnee[50], 32767},
        {"reciprocalCurve[0]", t.reciprocalCurve[0], 3500}, {"reciprocalCurve[1]", t.reciprocalCurve[1], 1753},
        {"reciprocalCurve[1024]", t.reciprocalCurve[1024], 2},
        {"attackRate[0]", t.attackRate[0], 980612377},
        {"lfoPeriod[0]", t.lfoPeriod[0], 1270}, {"lfoPeriod[50]", t.lfoPeriod[50], 95},
        {"decaySmall[0]", t.decaySmall[0], 1}, {"decaySmall[1]", t.decaySmall[1], 519},
        {"decaySmall[2]", t.decaySmall[2], 4125}, {"decaySmall[3]", t.decaySmall[3], 8231},
        {"decaySmall[4]", t.decaySmall[4], 11627},
        {"filterFreqExponent[0]", t.filterFreqExponent[0], 7},
        {"filterFreqExponent[511]", t.filterFreqExponent[511], -3},
        {"filterFreqMantissa[0]", t.filterFreqMantissa[0], 17299},
        {"resonanceDamping[0]", t.resonanceDamping[0], 32767},
        {"resonanceDamping[512]", t.resonanceDamping[512], 4064},
        {"eqGainLevel[24]", t.eqGainLevel[24], 8231}, {"eqGainLevel[25]", t.eqGainLevel[25], 7771},
        {"eqGainLevel[48]", t.eqGainLevel[48], 2068},
        {"eqGainCoef[0]", t.eqGainCoef[0], -3856}, {"eqGainCoef[24]", t.eqGainCoef[24], 0},
        {"eqGainCoef[48]", t.eqGainCoef[48], 15300},
        {"velocity curve 1 point 0", t.velocityCurves[0], 0},
        {"velocity curve 1 point 31", t.velocityCurves[31], 32767},
        {"velocity curve 5 point 32", t.velocityCurves[4 * 33 + 32], 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    // The steps shrink as the gain climbs, and the last one, 27853 / 32768, is about 0.85, so
    // repeated feedback still dies away.
    const int32_t feedback[21] = {0, 4000, 8105, 11526, 14377, 16752, 18731, 20381, 21755, 22900, 23854,
                                  24649, 25312, 25864, 26324, 26707, 27026, 27292, 27514, 27699, 27853};
    for (size_t i = 0; i < 21; ++i)
        EXPECT_EQ(t.echoFeedbackGain[i], feedback[i]) << "echoFeedbackGain " << i;
}

TEST(EngineTables, ShapesHoldAcrossTheirRanges)
{
    const auto& t = engineTables();
    for (int i = 0; i < 512; ++i) {
        // The mantissa is normalised to between one half and one in Q15, leaving the size to the
        // exponent table. A smaller value would waste precision and a larger one would not fit in
        // 16 bits.
        EXPECT_GE(t.filterFreqMantissa[static_cast<size_t>(i)], 16384) << i;
        EXPECT_LE(t.filterFreqMantissa[static_cast<size_t>(i)], 32767) << i;
    }
    // The table is odd around its middle. The first pass forces entry 1024 to be 0, and the last
    // one reads entry 2048, so the table needs 2049 entries.
    for (int i = 0; i <= 1024; ++i)
        EXPECT_EQ(t.sine[static_cast<size_t>(1024 + i)], -t.sine[static_cast<size_t>(1024 - i)]);
    EXPECT_NEAR(t.driveCurve[256], 10240, 200); // the positive half saturates near a third
    // Growth must be strict: two neighbouring steps with the same length would fail.
    for (size_t i = 1; i < t.decayLength.size(); ++i)
        EXPECT_GT(t.decayLength[i], t.decayLength[i - 1]);
}

TEST(EngineTables, DecayCoefficient)
{
    struct Case { int32_t step; int32_t expected; };
    // Zero and negative steps give 1, so callers need not guard against dividing by zero.
    const Case cases[] = {{-7, 1}, {0, 1}, {1, 519}, {4, 11627}, {5, 12784}, {10, 21609}, {50, 30161}};
    for (const auto& c : cases)
        EXPECT_EQ(decayCoefficient(c.step), c.expected) << "step " << c.step;

    // The exponent -135812 / step is truncated, so long steps drift by up to two units.
    for (int32_t step = 17; step < 2000; step += 7) {
        // The coefficient is 10^(-1.8 / step) in Q15: multiplying by it `step` times brings a
        // level down to 10^-1.8, about 1.6 percent.
        const double exact = std::nearbyint(32768.0 * std::pow(10.0, -1.8 / step));
        EXPECT_NEAR(decayCoefficient(step), exact, step < 500 ? 1.0 : 2.0) << "step " << step;
    }
}

TEST(EngineTables, BuiltOnceAcrossThreads)
{
    std::vector<std::future<const EngineTables*>> futures;
    // The async launch policy forces real threads; the default policy may run the work lazily
    // inside `get`, one call after another.
    for (int i = 0; i < 4; ++i)
        futures.push_back(std::async(std::launch::async, [] { return &engineTables(); }));
    // A future's result can be taken just once, so the first pointer is kept and the loop starts
    // at 1.
    const EngineTables* first = futures[0].get();
    for (size_t i = 1; i < futures.size(); ++i)
        EXPECT_EQ(futures[i].get(), first);
}

// The equalizer, drive, click filter and cymbal filter leave out saturations that a
// Q15 coefficient can never reach; a coefficient outside -32768..32767 would need
// them back.
TEST(EngineTables, SamplePathCoefficientsAreQ15Values)
{
    // Taking each value as int64_t means wider table types are compared without being cut down
    // first. `std::begin` lets the same check accept both containers and the plain array built
    // below.
    const auto isQ15 = [](const auto& values) {
        return std::all_of(std::begin(values), std::end(values),
                           [](int64_t v) { return v >= -32768 && v <= 32767; });
    };
    const EngineTables& t = engineTables();
    EXPECT_TRUE(isQ15(t.eqCoefA));
    EXPECT_TRUE(isQ15(t.eqCoefB));
    EXPECT_TRUE(isQ15(t.eqCoefC));
    EXPECT_TRUE(isQ15(t.eqCoefD));
    EXPECT_TRUE(isQ15(t.eqGainLevel));
    EXPECT_TRUE(isQ15(t.driveGain));
    EXPECT_TRUE(isQ15(t.driveMakeup));
    EXPECT_TRUE(isQ15(t.driveCurve));
    EXPECT_TRUE(isQ15(t.sine));
    EXPECT_TRUE(isQ15(toneTables().cymbalFreqA));
    EXPECT_TRUE(isQ15(toneTables().cymbalFreqB));
    for (const ClickTypeRow& row : clickTable().rows) {
        const int32_t gains[] = {row.scale, row.b0, row.b1, row.a1, row.ampDecay};
        EXPECT_TRUE(isQ15(gains));
    }
}
