#include "engine/EnginePath.h"
#include "engine/NoiseFilterTypes.h"
#include "engine/NoiseLanes.h"

#include <gtest/gtest.h>

#include <random>

using namespace zarvo;

namespace {

using Channels = std::array<NoiseChannel, numChannels>;

// Values at the edges of the kernel's arithmetic: the Q15 limits, where rounding and
// the output clamp engage, small magnitudes of either sign and odd halves.
constexpr int32_t edges[] = {-32768, -32767, -16385, -1, 0, 1, 2, 16383, 16384, 32766, 32767};

struct Draw {
    std::mt19937 random{2718};

    int32_t q15()
    {
        if (random() % 2 == 0)
            return edges[random() % std::size(edges)];
        return static_cast<int32_t>(random() % 65536) - 32768;
    }
    int32_t gain() { return random() % 4 == 0 ? (random() % 2 == 0 ? 65535 : 0) : static_cast<int32_t>(random() % 65536); }
    int32_t nonNegativeQ15() { return random() % 4 == 0 ? 32767 : static_cast<int32_t>(random() % 32768); }

    void stage(NoiseFilterStage& s)
    {
        s = {q15(), q15(), q15(), q15(), q15()};
        if (random() % 8 == 0)
            s = {}; // a stage at rest
    }

    // A channel anywhere in its state space: any filter type (with its memory weights),
    // any envelope level and coefficients, and any filter state.
    void channel(NoiseChannel& n)
    {
        n.setFilterType(static_cast<int32_t>(random() % numNoiseFilterTypes));
        n.level = static_cast<int32_t>(static_cast<uint32_t>(q15()) << 16 | (random() & 0xFFFF));
        if (random() % 8 == 0)
            n.level = 0;
        n.cutoffCoef = nonNegativeQ15();
        n.dampCoef = nonNegativeQ15();
        n.inputGain = gain();
        stage(n.stage1);
        stage(n.stage2);
    }
};

void expectSameChannel(const NoiseChannel& lanes, const NoiseChannel& scalar, const char* what)
{
    EXPECT_EQ(lanes.output, scalar.output) << what;
    EXPECT_EQ(lanes.enveloped, scalar.enveloped) << what;
    for (auto [l, s] : {std::pair{&lanes.stage1, &scalar.stage1}, std::pair{&lanes.stage2, &scalar.stage2}}) {
        EXPECT_EQ(l->lp, s->lp) << what;
        EXPECT_EQ(l->a, s->a) << what;
        EXPECT_EQ(l->b, s->b) << what;
        EXPECT_EQ(l->hp, s->hp) << what;
        EXPECT_EQ(l->bp, s->bp) << what;
    }
}

} // namespace

// The lanes give NoiseChannel::tick's bits on every channel, from random and edge states,
// over several ticks (so the state the lanes wrote is what they read next) and across
// lending a channel's state to scalar code that changes it.
TEST(NoiseLanes, SixChannelTickEqualsTheScalarTickOnEveryChannel)
{
    if (!vectorLanesAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";
    Draw draw;
    for (int round = 0; round < 4000; ++round) {
        Channels scalar;
        for (NoiseChannel& n : scalar)
            draw.channel(n);
        Channels viaLanes = scalar;
        NoiseLanes lanes;
        lanes.load(viaLanes);
        for (int t = 0; t < 6; ++t) {
            std::array<int32_t, numChannels> samples{};
            for (int32_t& x : samples)
                x = draw.q15();
            for (size_t c = 0; c < numChannels; ++c)
                scalar[c].tick(samples[c]);
            lanes.tick(viaLanes, samples);
            if (t == 3) { // scalar code changes one channel's state and settings between ticks
                const size_t c = draw.random() % numChannels;
                lanes.lend(c, viaLanes[c]);
                for (Channels* set : {&scalar, &viaLanes}) {
                    (*set)[c].stage1.bp = edges[t];
                    (*set)[c].setFilterType(static_cast<int32_t>((*set)[c].filterType + 3) % numNoiseFilterTypes);
                }
            }
        }
        for (size_t c = 0; c < numChannels; ++c) {
            lanes.lend(c, viaLanes[c]);
            expectSameChannel(viaLanes[c], scalar[c], "after six ticks");
        }
        if (HasFailure())
            return;
    }
}

// Channels without level and with all state 0 stay at 0, also when the lanes skip them.
TEST(NoiseLanes, RestingChannelsStayAtRestAndWakeOnTheirFirstLevel)
{
    if (!vectorLanesAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";
    Channels scalar{};
    Channels viaLanes{};
    NoiseLanes lanes;
    lanes.load(viaLanes);
    const std::array<int32_t, numChannels> samples{12000, -32768, 32767, -5, 7, 30000};
    for (int t = 0; t < 40; ++t) {
        if (t == 20)
            for (Channels* set : {&scalar, &viaLanes}) {
                (*set)[4].setMixGain(65535);
                (*set)[4].level = 30000 << 16;
                (*set)[4].updateCoefficients();
            }
        for (size_t c = 0; c < numChannels; ++c)
            scalar[c].tick(samples[c]);
        lanes.tick(viaLanes, samples);
        for (size_t c = 0; c < numChannels; ++c)
            ASSERT_EQ(viaLanes[c].output, scalar[c].output) << "tick " << t << " channel " << c;
    }
    EXPECT_NE(scalar[4].output, 0);
}

// Two hits of a channel in one tick lend its state twice: the second lend must leave the
// object as the first hit changed it (it once copied the stale lane state over it).
TEST(NoiseLanes, ASecondLendInOneTickKeepsTheChangesAfterTheFirst)
{
    if (!vectorLanesAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";
    Draw draw;
    Channels scalar;
    for (NoiseChannel& n : scalar)
        draw.channel(n);
    Channels viaLanes = scalar;
    NoiseLanes lanes;
    lanes.load(viaLanes);
    const std::array<int32_t, numChannels> samples{12000, -32768, 32767, -5, 7, 30000};
    lanes.tick(viaLanes, samples);
    for (NoiseChannel& n : scalar)
        n.tick(samples[static_cast<size_t>(&n - scalar.data())]);
    for (Channels* set : {&scalar, &viaLanes}) {
        if (set == &viaLanes)
            lanes.lend(2, viaLanes[2]);
        (*set)[2].choke();
        if (set == &viaLanes)
            lanes.lend(2, viaLanes[2]);
        (*set)[2].stage2.bp = 1234;
    }
    lanes.tick(viaLanes, samples);
    scalar[2].tick(samples[2]);
    lanes.lend(2, viaLanes[2]);
    expectSameChannel(viaLanes[2], scalar[2], "after two lends");
}
