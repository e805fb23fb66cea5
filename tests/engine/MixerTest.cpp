/*
 * Pins the mixer's fixed-point arithmetic to exact numbers. Settings become Q15 gains and
 * per-channel targets, smooth() walks the applied gains towards those targets, and mix() weights
 * the channel values with the applied gains. These start at 0, so a test has to run smooth() or
 * write the gain arrays directly before anything is heard.
 */
#include "engine/Mixer.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

Mixer centredFullLevel()
{
    Mixer m;
    m.setMasterLevel(127);
    for (int32_t c = 0; c < numChannels; ++c) {
        m.setChannelLevel(c, 50);
        m.setChannelPan(c, 20);
    }
    return m;
}

// Only the left gain is watched, so a caller checks the right one itself. The cap turns a ramp
// that never lands into a result of 100000 instead of a hang.
int smoothStepsUntilOnTarget(Mixer& m, int32_t channel)
{
    int steps = 0;
    while (m.gainLeft[static_cast<size_t>(channel)] != m.targetLeft[static_cast<size_t>(channel)] && steps < 100000) {
        m.smooth();
        ++steps;
    }
    return steps;
}

} // namespace

TEST(Mixer, GainLaws)
{
    Mixer m;
    m.setChannelLevel(0, 25);
    EXPECT_EQ(m.levelGain[0], 8183);
    m.setChannelLevel(0, 0);
    EXPECT_EQ(m.levelGain[0], 0);

    struct Case { int32_t pan, left, right; };
    for (const Case& k : {Case{0, 32766, 0}, Case{20, 32766, 32766}, Case{40, 0, 32766}}) {
        m.setChannelPan(1, k.pan);
        EXPECT_EQ(m.panLeft[1], k.left) << "pan " << k.pan;
        EXPECT_EQ(m.panRight[1], k.right) << "pan " << k.pan;
    }
    m.setMasterLevel(500); // clamps to 127
    EXPECT_EQ(m.masterGain, 32766);
    m.setMasterLevel(-3);
    EXPECT_EQ(m.masterGain, 0);
}

TEST(Mixer, FullTargetIsReachedInExactly1389SmoothingSteps)
{
    Mixer m = centredFullLevel();
    ASSERT_EQ(m.targetLeft[0], 32762);
    ASSERT_EQ(m.gainLeft[0], 0);
    EXPECT_EQ(smoothStepsUntilOnTarget(m, 0), 1389);
    EXPECT_EQ(m.gainRight[0], 32762);
}

TEST(Mixer, MuteRampsDownAndBackInsteadOfCutting)
{
    Mixer m = centredFullLevel();
    smoothStepsUntilOnTarget(m, 2);
    m.setChannelMute(2, true);
    EXPECT_EQ(m.targetLeft[2], 0);
    m.smooth();
    EXPECT_GT(m.gainLeft[2], 0);
    EXPECT_LT(m.gainLeft[2], 32762);
    smoothStepsUntilOnTarget(m, 2);
    EXPECT_EQ(m.gainLeft[2], 0);
    EXPECT_EQ(m.gainRight[2], 0);

    m.setChannelMute(2, false);
    m.smooth();
    EXPECT_GT(m.gainLeft[2], 0);
    EXPECT_LT(m.gainLeft[2], 32762);
    // Together with the single step above this makes 1389, the same as the first rise from 0.
    EXPECT_EQ(smoothStepsUntilOnTarget(m, 2), 1388);
}

TEST(Mixer, ChannelsAddUpOnTheirBusesWithEighteenDecibelsOfMakeUp)
{
    Mixer m;
    m.gainLeft = {16384, 16384, 16384, 0, 0, 0};
    m.gainRight = {0, 16384, 0, 0, 0, 0};
    const std::array<int64_t, numChannels> v{0x10000, 0x10000, -0x10000, 0x10000, 0, 0};
    // Bus b feeds outputs 2b and 2b + 1, so bus 3 lands on 6 and 7 and bus 6 on 12 and 13.
    const std::array<int32_t, numChannels> bus{0, 0, 3, 6, 0, 0};
    std::array<int32_t, numOutputs> out{};
    m.mix(v, bus, out);
    // One Q15 step at gain 0.5 is 32768 in the accumulator, times 8.
    EXPECT_EQ(out[0], 2 * 262144);
    EXPECT_EQ(out[1], 262144);
    EXPECT_EQ(out[6], -262144);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(out[12], 0); // channel 3 on aux 6 has zero gains
    EXPECT_EQ(out[13], 0);
}

TEST(Mixer, FullScaleClipsTheIntegerPartInsteadOfWrapping)
{
    Mixer m;
    m.gainLeft.fill(32767);
    m.gainRight.fill(32767);
    std::array<int64_t, numChannels> v{};
    // Six full-scale channels on bus 0 with eightfold make-up come to about 48 times full scale.
    // The checks fix just the upper 16 bits and leave the fraction free.
    v.fill(0x7FFFFFFF);
    std::array<int32_t, numOutputs> out{};
    m.mix(v, {}, out);
    EXPECT_GE(out[0], 0x7FFF0000);
    v.fill(INT32_MIN);
    m.mix(v, {}, out);
    EXPECT_LE(out[1], static_cast<int32_t>(0x8000FFFF));
}

TEST(Mixer, TimedModeSmoothsWithOnePoleThatMayStopShortOfTheTarget)
{
    Mixer m(true);
    m.setMasterLevel(127);
    m.setChannelLevel(0, 50);
    m.setChannelPan(0, 20);
    for (int i = 0; i < 20000; ++i)
        m.smooth();
    // (g * 255 + t) >> 8 stops once t - g < 256.
    EXPECT_LT(m.gainLeft[0], m.targetLeft[0]);
    EXPECT_GT(m.gainLeft[0], m.targetLeft[0] - 256);
    // With target 0 the same formula rounds down all the way: a gain of 1 gives 255 >> 8 = 0.
    m.setChannelMute(0, true);
    for (int i = 0; i < 20000; ++i)
        m.smooth();
    EXPECT_EQ(m.gainLeft[0], 0);
}
