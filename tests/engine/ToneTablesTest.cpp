/*
 * Holds the precomputed tone tables to single known entries and to the curves behind them.
 * Integers are compared exactly, which catches a change of rounding or scaling; curves are
 * compared in floating point within a tolerance, after valueOf has turned a mantissa and exponent
 * back into a number. The tests read one shared table set through a const reference, so they can
 * run in any order.
 */
#include "engine/ToneTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zarvo;

namespace {

// The mantissa counts in units of 1/32768, and a larger exponent makes the value smaller; a
// negative exponent lets it pass 1. Mantissa -30720 with exponent 10 is -0.9375 / 1024.
double valueOf(ScaledValue s) { return s.mantissa / 32768.0 * std::ldexp(1.0, -s.exponent); }

} // namespace

TEST(ToneTables, TellingRows)
{
    const ToneTables& t = toneTables();
    struct Case { const char* name; int32_t actual; int32_t expected; };
    // With 24 steps to the octave, step 2 of pitch0 is 450 / 32 x 2^(1/12), about 14.9, so its 15
    // needs rounding, not truncation. The last arcsine entry stands for 511/512 rather than 1, so
    // it ends at 15732, short of 16384.
    const Case cases[] = {
        {"pitch0[0]", t.pitchIncrement[0][0], 14},     {"pitch0[1]", t.pitchIncrement[0][1], 14},
        {"pitch0[2]", t.pitchIncrement[0][2], 15},     {"pitch0[3]", t.pitchIncrement[0][3], 15},
        {"pitch0[120]", t.pitchIncrement[0][120], 450}, {"pitch0[255]", t.pitchIncrement[0][255], 22217},
        {"pitch1[0]", t.pitchIncrement[1][0], 224},    {"pitch1[255]", t.pitchIncrement[1][255], 1024},
        {"pitch2[0]", t.pitchIncrement[2][0], 567},    {"pitch2[255]", t.pitchIncrement[2][255], 8977},
        {"c3Limit[0]", t.c3Limit[0], 1817},            {"c3Limit[255]", t.c3Limit[255], 85},
        {"decayMultiplier[0]", t.decayMultiplier[0], 26531},
        {"decayMultiplier[25]", t.decayMultiplier[25], 1084},
        {"decayMultiplier[50]", t.decayMultiplier[50], 19},
        {"arcsine[0]", t.arcsine[0], -16384},          {"arcsine[512]", t.arcsine[512], 0},
        {"arcsine[1023]", t.arcsine[1023], 15732},
        {"detuneRatio[0]", t.detuneRatio[0], 512},     {"detuneRatio[50]", t.detuneRatio[50], 4096},
        {"detuneRatio[99]", t.detuneRatio[99], 32767},
        {"pitchCoefficient[0]", t.pitchCoefficient[0], 44},
        {"pitchCoefficient[120]", t.pitchCoefficient[120], 1384},
        {"pitchCoefficient[255]", t.pitchCoefficient[255], 28874},
        {"tbridgePitch[0]", t.tbridgePitch[0], -782},  {"tbridgePitch[50]", t.tbridgePitch[50], 0},
        {"tbridgePitch[99]", t.tbridgePitch[99], 3192},
        {"stretch[0]", t.stretch[0], -5388},           {"stretch[50]", t.stretch[50], 0},
        {"stretch[99]", t.stretch[99], 4502},
        {"fmRatio[50]", t.fmRatio[50], 1024},          {"fmRatio[99]", t.fmRatio[99], 17358},
        {"ringRatio[50]", t.ringRatio[50], 4096},      {"ringRatio[99]", t.ringRatio[99], 16864},
        {"mixLevelB[0]", t.mixLevelB[0], 0},           {"mixLevelB[50]", t.mixLevelB[50], 32767},
        {"mixLevelA[0]", t.mixLevelA[0], 32767},       {"mixLevelA[25]", t.mixLevelA[25], 32767},
        {"partialGain[64]", t.partialGain[64].mantissa, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    // The inner braces give the exponent before the mantissa.
    const std::pair<int, ScaledValue> bends[] = {
        {0, {10, -30720}}, {49, {16, -13481}}, {50, {0, 0}}, {51, {16, 30531}}, {100, {1, 32704}}};
    for (auto [index, expected] : bends)
        EXPECT_EQ(t.bend[static_cast<size_t>(index)], expected) << "bend " << index;
}

// The bend table spans -4 to +9 octaves: 1 + 1024 x value is the pitch factor at the top
// of the envelope, and each entry keeps the most precision its 16-bit mantissa allows.
TEST(ToneTables, BendDepthsReachTheirOctaves)
{
    const ToneTables& t = toneTables();
    EXPECT_NEAR(1.0 + 1024.0 * valueOf(t.bend[0]), std::pow(2.0, -4.0), 1e-4);
    // At exponent 1 one mantissa unit moves the factor by 1024 / 65536, about 0.016, so this end
    // needs a wider tolerance than the lower one.
    EXPECT_NEAR(1.0 + 1024.0 * valueOf(t.bend[100]), std::pow(2.0, 9.0), 0.1);
    for (size_t j = 0; j <= 100; ++j) {
        // Entry 50 is no bend: a zero has neither a sign nor a normalised mantissa.
        if (j == 50)
            continue;
        const int32_t m = t.bend[j].mantissa;
        EXPECT_TRUE((j < 50 ? m < 0 : m > 0)) << j;
        EXPECT_TRUE(std::abs(m) >= 16384 || t.bend[j].exponent == 16) << j; // normalised unless at the cap
    }
}

// Up and down decay scales are h and 1/h of the same curve, with normalised mantissas.
TEST(ToneTables, DecayScalesFollowTheCurve)
{
    const ToneTables& t = toneTables();
    EXPECT_NEAR(valueOf(t.decayScaleUp[0]), 1.0 / 64.0, 1e-4);
    EXPECT_NEAR(valueOf(t.decayScaleUp[12]), 0.277, 1e-3);
    EXPECT_NEAR(valueOf(t.decayScaleUp[30]), 0.868, 1e-3);
    EXPECT_NEAR(valueOf(t.decayScaleUp[50]), 1.0, 1e-4);
    for (size_t i = 0; i <= 50; ++i) {
        const double up = valueOf(t.decayScaleUp[i]), down = valueOf(t.decayScaleDown[i]);
        // One unit of a mantissa near 16384 is 6.1e-5 of it, so an error of one unit in both
        // scales shifts the product by about 1.2e-4, still within the tolerance.
        EXPECT_NEAR(up * down, 1.0, 2e-4) << i;
        EXPECT_GE(t.decayScaleDown[i].mantissa, 16382) << i;
        EXPECT_LE(t.decayScaleDown[i].mantissa, 32767) << i;
        if (i > 0) {
            EXPECT_GT(up, valueOf(t.decayScaleUp[i - 1])) << i; // longer decays at higher steps
        }
    }
}

TEST(ToneTables, LevelAndGainCurves)
{
    const ToneTables& t = toneTables();
    for (size_t i = 0; i <= 25; ++i)
        EXPECT_EQ(t.mixLevelA[i], 32767) << i;
    EXPECT_NEAR(t.mixLevelA[50], 32768 * std::pow(10.0, -9.0 / 20.0), 1.0); // -9 dB
    EXPECT_NEAR(t.partialGain[0].mantissa, 32768 * std::pow(10.0, -6.0 / 20.0), 1.0);
    EXPECT_EQ(t.partialGain[0].exponent, 0);
    // A gain above 1 does not fit a 16-bit mantissa at exponent 0, so about 1.185 is kept as 0.593
    // with exponent -1. Entry 127 lies 63 of 64 steps above entry 64, which makes it 1.477 dB.
    EXPECT_EQ(t.partialGain[127].exponent, -1);
    EXPECT_NEAR(valueOf(t.partialGain[127]), std::pow(10.0, 63 * 1.5 / 64 / 20), 1e-4); // +1.5 dB
    EXPECT_NEAR(t.cymbalFreqA[0], 5135, 1);
    EXPECT_NEAR(t.cymbalFreqB[99], 5906, 1);
    EXPECT_EQ(&toneTables(), &t); // built once
}
