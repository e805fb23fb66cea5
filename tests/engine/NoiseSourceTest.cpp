/*
 * Pins the noise generator to its exact bits: seven 32-bit lanes advance together on step(), and
 * sample() turns them into signed 16-bit values. Lane 0 is shared by the channels, while with the
 * independent flag channel c reads lane c + 1.
 */
#include "engine/NoiseSource.h"

#include <gtest/gtest.h>

#include <set>

using namespace zarvo;

TEST(NoiseSource, LanesStartFromTheGoldenRatioSeeds)
{
    const NoiseSource source;
    const uint32_t seeds[7] = {0, 0x9E3779B9u, 0x3C6EF372u, 0xDAA66D2Bu, 0x78DDE6E4u, 0x1715609Du, 0xB54CDA56u};
    for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(source.lanes[k], seeds[k]) << "lane " << k;
}

TEST(NoiseSource, FirstSamplesOfEveryLane)
{
    NoiseSource source;
    source.step();
    // Lane 0 after one step is the increment 907633515 = 0x3619636B.
    EXPECT_EQ(source.sample(0, false), 0x3619);
    // Odd channels get the low half of lane 0 XORed with its high half, so one lane yields two
    // different values.
    EXPECT_EQ(source.sample(1, false), 0x636B ^ 0x3619);
    for (int32_t channel = 0; channel < 6; ++channel) {
        const uint64_t seed = uint64_t{static_cast<uint32_t>(channel + 1)} * 0x9E3779B9u;
        const uint32_t lane = static_cast<uint32_t>((seed * 196314165u + 907633515u) & 0xFFFFFFFFu);
        EXPECT_EQ(source.sample(channel, true), static_cast<int16_t>(lane >> 16)) << "channel " << channel;
    }
}

TEST(NoiseSource, SharedNoisePairsChannelsIndependentNoiseDoesNot)
{
    NoiseSource source;
    int sharedDifferences = 0;
    for (int tick = 0; tick < 1000; ++tick) {
        source.step();
        const int32_t even = source.sample(0, false);
        const int32_t odd = source.sample(1, false);
        EXPECT_EQ(source.sample(2, false), even);
        EXPECT_EQ(source.sample(4, false), even);
        EXPECT_EQ(source.sample(3, false), odd);
        EXPECT_EQ(source.sample(5, false), odd);
        sharedDifferences += even != odd;
        std::set<int32_t> own;
        for (int32_t channel = 0; channel < 6; ++channel)
            own.insert(source.sample(channel, true));
        EXPECT_GE(own.size(), 5u); // six independent 16-bit draws rarely collide
    }
    // Even and odd agree only when the low half of lane 0 is 0, about once in 65536 steps.
    EXPECT_GT(sharedDifferences, 990);
}
