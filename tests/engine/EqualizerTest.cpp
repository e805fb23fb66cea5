/*
 * Runs the equalizer sample by sample and checks it in three ways: against exact integer
 * arithmetic, against the coefficient tables and by its measured response to sine waves. Settings
 * are given as a frequency step and a gain step before any samples are processed. Each test, and
 * each sine measurement, uses its own equalizer, so no filter state carries over.
 */
#include "engine/Equalizer.h"

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zarvo;

namespace {

// C++ division rounds toward zero, but an arithmetic right shift rounds down, so the quotient
// drops by one when there is a remainder and the signs differ. For example, -8231 / 32768 is 0 in
// C++ and -1 here.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// RMS of the equalizer's answer to a sine of the given frequency, after it has settled.
double sineResponse(int32_t freqStep, int32_t gainStep, double hz)
{
    Equalizer eq;
    eq.set(freqStep, gainStep);
    double sum = 0;
    const int settle = 20000;
    const int measure = 40000;
    for (int i = 0; i < settle + measure; ++i) {
        const double s = std::sin(2.0 * std::numbers::pi * hz * i / 38085.9375);
        // The input peaks at a quarter of full scale, which leaves room for a boosted band.
        const int64_t x = static_cast<int64_t>(std::lround(s * 0.25 * 2147483648.0));
        const double y = static_cast<double>(eq.process(x)) / 2147483648.0;
        if (i >= settle)
            sum += y * y;
    }
    // Dividing by the input's own RMS turns the result into a gain, where 1.0 would mean unchanged
    // level.
    return std::sqrt(sum / measure) / (0.25 / std::sqrt(2.0));
}

// Step 0 is about 49 Hz and step 10 about 292 Hz.
double centreHz(int32_t step) { return std::pow(1.0867358333, step) * 187.358977 - 137.953441; }

} // namespace

TEST(Equalizer, FlatGainIsAPureScaleBy8231)
{
    for (int32_t freq : {0, 25, 50}) {
        Equalizer eq;
        eq.set(freq, 24);
        EXPECT_EQ(eq.bandGain, 0);
        EXPECT_EQ(eq.dryGain, 8231);
        uint32_t seed = 12345;
        for (int i = 0; i < 20000; ++i) {
            // Unsigned overflow wraps by definition, so the sequence is the same on each run, and
            // the cast below spreads it over positive and negative samples.
            seed = seed * 1664525u + 1013904223u;
            const int64_t x = static_cast<int32_t>(seed);
            ASSERT_EQ(eq.process(x), floorDiv(x * 8231, 32768)) << x;
        }
    }
}

TEST(Equalizer, DefaultIsFrequency25Gain24)
{
    Equalizer fresh;
    Equalizer set;
    set.set(25, 24);
    EXPECT_EQ(fresh.centreCoef, set.centreCoef);
    EXPECT_EQ(fresh.widthCoef, set.widthCoef);
    EXPECT_EQ(fresh.bandGain, 0);
    EXPECT_EQ(fresh.dryGain, 8231);
    EXPECT_EQ(fresh.low, 0);
    EXPECT_EQ(fresh.band, 0);
}

TEST(Equalizer, CoefficientSetsSwitchBetweenGain17And18)
{
    const EngineTables& t = engineTables();
    Equalizer eq;
    eq.set(30, 17);
    EXPECT_EQ(eq.centreCoef, t.eqCoefA[30]);
    EXPECT_EQ(eq.widthCoef, t.eqCoefB[30]);
    eq.set(30, 18);
    EXPECT_EQ(eq.centreCoef, t.eqCoefC[30]);
    EXPECT_EQ(eq.widthCoef, t.eqCoefD[30]);
    // If the two sets held equal values at this step, the checks above could not tell which one
    // was chosen.
    EXPECT_NE(t.eqCoefA[30], t.eqCoefC[30]);
    EXPECT_NE(t.eqCoefB[30], t.eqCoefD[30]);
    eq.set(-3, 99); // clamped to 0 and 48
    EXPECT_EQ(eq.centreCoef, t.eqCoefC[0]);
    EXPECT_EQ(eq.dryGain, t.eqGainLevel[48]);
}

TEST(Equalizer, BoostAndCutActAtTheCentreFrequency)
{
    for (int32_t freq : {10, 30}) {
        const double hz = centreHz(freq);
        // The limits below are multiples of this flat gain, about 0.251, because a flat equalizer
        // does not pass the signal at full level.
        const double flat = sineResponse(freq, 24, hz);
        EXPECT_NEAR(flat, 8231.0 / 32768.0, 0.002);
        EXPECT_GT(sineResponse(freq, 48, hz), 2.0 * flat) << freq;
        EXPECT_LT(sineResponse(freq, 0, hz), 0.5 * flat) << freq;
        // Far below the band a boost leaves little more than its lowered dry gain.
        EXPECT_LT(sineResponse(freq, 48, hz / 16.0), 1.5 * flat) << freq;
    }
}

TEST(Equalizer, OverloadedInputStaysBounded)
{
    Equalizer eq;
    eq.set(50, 48);
    for (int i = 0; i < 10000; ++i) {
        // Seven samples at one extreme, then seven at the other.
        const int64_t x = (i / 7) % 2 == 0 ? INT32_MAX : INT32_MIN;
        const int64_t y = eq.process(x);
        ASSERT_GE(y, INT32_MIN);
        ASSERT_LE(y, INT32_MAX);
    }
}
