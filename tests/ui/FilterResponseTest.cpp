/*
 * Checks the decibel curve that filterResponse gives for a type, a cut-off setting, a resonance
 * setting and a frequency in hertz. The tests turn the cut-off setting into hertz with
 * filterFreqHz, probe the curve at that point and at multiples or fractions of it, and compare the
 * levels with one another or with loose bounds. They share no state, so their order does not
 * matter.
 */
#include "ui/FilterResponse.h"

#include "processor/PhysicalValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ui::filterResponse;

// The frequency of the highest response on a fine logarithmic sweep from 20 Hz to 19 kHz.
double peakFrequency(int type, int freq, int res)
{
    double best = -1e9;
    double bestHz = 0.0;
    for (int i = 0; i <= 2000; ++i) {
        // 20 x 950 is 19000, the top of the sweep; step 1000 lands on the geometric middle, about
        // 616 Hz. Neighbouring steps differ by roughly 0.34 %, far finer than the quarter octave
        // the caller allows.
        const double hz = 20.0 * std::pow(950.0, i / 2000.0);
        if (const double db = filterResponse(type, freq, res, hz); db > best) {
            best = db;
            bestHz = hz;
        }
    }
    return bestHz;
}

TEST(FilterResponse, PlainLowpassIsFlatThenSixDecibelsDownAtTheCutoff)
{
    for (int freq : {10, 25, 40}) {
        const double cutoff = zarvo::host::filterFreqHz(freq, 0);
        EXPECT_NEAR(filterResponse(0, freq, 0, 5.0), 0.0, 0.05) << freq;
        EXPECT_NEAR(filterResponse(0, freq, 0, cutoff), -6.0, 0.3) << freq;
        // The cap only acts for cut-offs above 4500 Hz, where four times the cut-off would pass 18
        // kHz.
        EXPECT_LT(filterResponse(0, freq, 0, std::min(cutoff * 4.0, 18000.0)), -20.0) << freq;
    }
}

// One row per type: which end passes, where the response peaks.
TEST(FilterResponse, EachTypeHasItsShape)
{
    enum Shape { lowpass, bandpass, highpass };
    struct Row {
        int type;
        Shape shape;
        int order; // stages: the slope far from the cut-off doubles with two
    };
    const Row rows[] = {
        {0, lowpass, 1}, {1, lowpass, 2}, {2, bandpass, 1}, {3, bandpass, 2},
        {4, highpass, 1}, {5, highpass, 2}, {6, highpass, 2},
    };
    constexpr int freq = 25;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "type " << row.type);
        const double fc = zarvo::host::filterFreqHz(freq, row.type);
        const double low = filterResponse(row.type, freq, 0, fc / 16.0);
        const double high = filterResponse(row.type, freq, 0, std::min(fc * 4.0, 18000.0));
        const double atCutoff = filterResponse(row.type, freq, 0, fc);
        switch (row.shape) {
        case lowpass:
            EXPECT_GT(low, atCutoff);
            EXPECT_GT(low - high, 20.0 * row.order);
            break;
        case highpass:
            EXPECT_GT(high, low + 30.0 * row.order);
            // An upper bound, so a finite floor and minus infinity both pass.
            EXPECT_LE(filterResponse(row.type, freq, 0, 0.0), -179.9) << "nothing passes at DC";
            break;
        case bandpass: {
            const double peak = peakFrequency(row.type, freq, 12);
            // A quarter octave either way: the peak may lie between about 0.84 and 1.19 times the
            // cut-off.
            EXPECT_NEAR(std::log2(peak / fc), 0.0, 0.25) << "peaks near its centre";
            EXPECT_GT(atCutoff, low + 10.0 * row.order);
            EXPECT_GT(atCutoff, high + 5.0 * row.order);
            break;
        }
        }
    }
    // The second stage doubles the first one's attenuation.
    const double fc = zarvo::host::filterFreqHz(freq, 0);
    // Subtracting the level at 100 Hz leaves only the fall between the two frequencies. If one
    // stage falls by 40 dB, two must fall by 74 to 86 dB.
    EXPECT_NEAR(filterResponse(1, freq, 0, 8 * fc) - filterResponse(1, freq, 0, 100.0),
                2.0 * (filterResponse(0, freq, 0, 8 * fc) - filterResponse(0, freq, 0, 100.0)), 6.0);
}

TEST(FilterResponse, ResonanceRaisesThePeakAndInputsAreClamped)
{
    const double fc = zarvo::host::filterFreqHz(25, 0);
    EXPECT_GT(filterResponse(0, 25, 20, fc), filterResponse(0, 25, 10, fc) + 3.0);
    EXPECT_GT(filterResponse(0, 25, 10, fc), filterResponse(0, 25, 0, fc) + 3.0);
    // After clamping, both sides run the same computation, so exact equality holds: types stop at
    // 0 and 6, the cut-off setting at 50 and the resonance at 20.
    EXPECT_EQ(filterResponse(-4, 25, 0, 500.0), filterResponse(0, 25, 0, 500.0));
    EXPECT_EQ(filterResponse(9, 25, 0, 500.0), filterResponse(6, 25, 0, 500.0));
    EXPECT_EQ(filterResponse(0, 80, 0, 500.0), filterResponse(0, 50, 0, 500.0));
    EXPECT_EQ(filterResponse(0, 25, 40, 500.0), filterResponse(0, 25, 20, 500.0));
    // The highest cut-off stays below the model's limit.
    for (int type = 0; type < 7; ++type)
        EXPECT_LT(zarvo::host::filterFreqHz(50, type), ui::highestModelCutoffHz);
}

} // namespace
