/*
 * Tests the click voice and its coefficient table: filter values, pulse lengths, decay to rest,
 * summing of hits, tone sweep and noise input. Where timing matters, a ChannelRig runs the voice's
 * slow steps on its tick counter; the other tests call a bare ClickVoice, so an envelope moves
 * only when the test steps it. A voice needs setup before trigger, which the rig does within the
 * tick that carries the hit.
 */
#include "ChannelRig.h"

#include "engine/ClickTable.h"
#include "engine/ClickVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace zarvo;
using zarvo::test::ChannelRig;

namespace {

constexpr int32_t firstPulseType = 9;  // P1
constexpr int32_t firstHighpassPulseType = 18; // PH1

// Type and level are just stored here. They reach the voice in the first tick with a hit level, so
// a rig from this function still needs that tick before it sounds the chosen click.
ChannelRig clickRig(int32_t type, int32_t level)
{
    ChannelRig rig;
    rig.clickType = type;
    rig.clickLevel = level;
    return rig;
}

// Steps B that run while the pulse still sounds.
int pulseStepsB(int32_t type)
{
    ChannelRig rig = clickRig(type, 50);
    rig.tick(32767);
    int steps = 0;
    for (int i = 0; i < 400; ++i) {
        // Both conditions are read before the tick, because the tick runs the step for the current
        // counter, may end the pulse and then advances the counter. The hit tick leaves the
        // counter at 9, so the first step B falls at 10, and then one comes every four ticks.
        const bool stepB = (rig.counter & 3) == 2;
        const bool sounding = rig.click.pulse != 0;
        rig.tick();
        steps += stepB && sounding;
    }
    return steps;
}

} // namespace

TEST(ClickTable, LowpassNoiseCoefficientsFollowTheExpFormula)
{
    const double frequencies[3] = {1100.0, 2200.0, 3300.0};
    for (size_t type = 0; type < 3; ++type) {
        // For N1, 1100 gives 32768 x exp(-0.1815), about 27329.9, so a1 is 27330 and b1 takes the
        // remaining 5438.
        const double a1 = std::nearbyint(32768.0 * std::exp(-2.0 * std::numbers::pi * frequencies[type] / 38085.9375));
        const ClickTypeRow& row = clickTable().rows[type];
        EXPECT_EQ(row.a1, static_cast<int32_t>(a1)) << "N" << type + 1;
        EXPECT_EQ(row.b1, 32768 - row.a1) << "N" << type + 1;
        EXPECT_EQ(row.b0, 0);
    }
    // The highpasses are (b0, -b0, a1).
    for (size_t type = 4; type < 27; ++type) {
        // Rows 9 to 17 are the P types, which are not highpasses; 4 to 8 and 18 to 26 are checked.
        if (type >= 9 && type < 18)
            continue;
        EXPECT_EQ(clickTable().rows[type].b1, -clickTable().rows[type].b0) << type;
    }
}

TEST(ClickVoice, PulseLengthsInStepsB)
{
    // P1..P9 and PH1..PH9 from the longest pulse (ten steps B, about 40 ticks) to the shortest (one).
    const int expected[9] = {10, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int32_t step = 0; step < 9; ++step) {
        EXPECT_EQ(pulseStepsB(firstPulseType + step), expected[step]) << "P" << step + 1;
        EXPECT_EQ(pulseStepsB(firstHighpassPulseType + step), expected[step]) << "PH" << step + 1;
    }
}

TEST(ClickVoice, EveryTypeSoundsAndEnds)
{
    for (int32_t type = 0; type < ClickTable::typeCount; ++type) {
        ChannelRig rig = clickRig(type, 50);
        rig.tick(32767);
        int32_t loudest = 0;
        // The 20000 ticks serve two ends: the peak is caught on the way, and afterwards the
        // envelopes and the pulse must have reached exactly 0, not merely a small value.
        for (int i = 0; i < 20000; ++i) {
            rig.tick();
            loudest = std::max(loudest, std::abs(rig.click.output));
        }
        EXPECT_GT(loudest, 2000) << "type " << type;
        EXPECT_EQ(rig.click.toneAmp, 0) << "type " << type;
        EXPECT_EQ(rig.click.noiseAmp, 0) << "type " << type;
        EXPECT_EQ(rig.click.pulse, 0) << "type " << type;
        // Without excitation a one-pole filter with feedback a1 settles inside its rounding
        // dead band, |y| <= 0.5 / (1 - |a1| / 32768).
        const double a1 = std::abs(clickTable().rows[static_cast<size_t>(type)].a1) / 32768.0;
        // The output may rest at a small value other than 0, so it is compared with itself and
        // must not move by even one unit.
        const int32_t settled = rig.click.output;
        for (int i = 0; i < 1000; ++i) {
            rig.tick();
            ASSERT_EQ(rig.click.output, settled) << "type " << type;
        }
        // For N1 the band is 0.5 / 0.166, about 3.0; with the extra 0.5 for rounding the output
        // may rest at most 3 away from 0.
        EXPECT_LE(std::abs(settled), 0.5 / (1.0 - a1) + 0.5) << "type " << type;
    }
}

TEST(ClickVoice, LevelZeroIsSilent)
{
    for (int32_t type : {0, 4, 9, 18, 27, 35}) {
        ChannelRig rig = clickRig(type, 0);
        rig.tick(32767);
        for (int i = 0; i < 2000; ++i) {
            rig.tick();
            ASSERT_EQ(rig.click.output, 0) << "type " << type;
        }
    }
}

TEST(ClickVoice, RepeatedHitsAddNoiseAmplitudes)
{
    // No step runs between the hits, so nothing decays and the sums are exact: 8192, then 16384.
    // Four more hits at full level would go far past 16 bits, and the amplitude must stop at 32767
    // instead of wrapping.
    ClickVoice click;
    click.setup(3, 50);
    click.trigger(16384);
    const int32_t once = click.noiseAmp;
    EXPECT_EQ(once, 8192);
    click.trigger(16384);
    EXPECT_EQ(click.noiseAmp, 2 * once);
    for (int i = 0; i < 4; ++i)
        click.trigger(32767);
    EXPECT_EQ(click.noiseAmp, 32767);
    EXPECT_EQ(click.toneAmp, 0);
}

TEST(ClickVoice, ToneTypesSweepDownTowardsTheBaseIncrement)
{
    for (int32_t type = 27; type < 36; ++type) {
        ClickVoice click;
        click.setup(type, 50);
        click.trigger(32767);
        const int32_t start = click.increment1;
        EXPECT_GT(click.increment2, start);
        // Step C alone moves the sweep, so no ticks are needed. Both increments start apart and
        // must meet at exactly 344 for every tone type, which leaves no remainder of the sweep in
        // the final pitch.
        for (int i = 0; i < 400; ++i)
            click.stepC();
        EXPECT_LT(click.increment1, start);
        EXPECT_EQ(click.increment1, 344) << "type " << type; // sweep envelope fully decayed
        EXPECT_EQ(click.increment2, 344);
    }
}

TEST(ClickVoice, NoiseClickUsesTheChannelsNoiseSample)
{
    ClickVoice a;
    ClickVoice b;
    a.setup(3, 50); // N4, unfiltered
    b.setup(3, 50);
    a.trigger(32767);
    b.trigger(32767);
    EXPECT_GT(a.tick(1000), 500); // N4 passes the scaled noise sample straight through
    // Output still holds the result of the tick above. An exact mirror image shows that the
    // scaling rounds the same way for both signs, and the 0 below shows that no earlier sample
    // lingers.
    EXPECT_EQ(b.tick(-1000), -a.output);
    EXPECT_EQ(a.tick(0), 0);
}
