#include "ToneDriver.h"

#include "engine/PartialRecords.h"
#include "engine/ToneVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace zarvo;
using zarvo::testing::peakOf;
using zarvo::testing::ToneDriver;

namespace {

constexpr int32_t partialBankCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 27};

struct CountingRandom final : ToneRandom {
    int draws = 0;
    int16_t next(int32_t) override
    {
        ++draws;
        return -20000;
    }
};

ToneSetup waveSetup(int32_t code)
{
    ToneSetup s;
    s.waveCode = code;
    return s;
}

// Mean absolute sample step over the mean absolute level: larger for brighter sounds.
double brightnessOf(const std::vector<int64_t>& out)
{
    double steps = 0, level = 0;
    for (size_t i = 1; i < out.size(); ++i) {
        steps += std::abs(double(out[i] - out[i - 1]));
        level += std::abs(double(out[i]));
    }
    return steps / level;
}

} // namespace

TEST(PartialBankWave, RecordsByWaveCode)
{
    EXPECT_EQ(partialRecordFor(0).count, 2);
    EXPECT_EQ(partialRecordFor(18).count, 14);
    EXPECT_EQ(partialRecordFor(18).ratio[14], 0);
    EXPECT_EQ(partialRecordFor(12).amplitude[0], 23197);
    EXPECT_EQ(partialRecordFor(27).amplitude[3], 2920);  // d9 has its own record
    EXPECT_EQ(&partialRecordFor(35), &partialRecordFor(7)); // any other code reads d1's
    for (int32_t code : partialBankCodes)
        EXPECT_GE(algorithmForWave(code), 11) << code;
}

// Every hit draws count - 1 values from the channel's lane, whether they matter or not.
TEST(PartialBankWave, RandomDrawsPerHit)
{
    for (int32_t code : partialBankCodes) {
        ToneDriver driver(waveSetup(code));
        CountingRandom counting;
        driver.random = &counting;
        driver.tick(32767);
        driver.render(100);
        driver.tick(20000);
        const int expected = code == 0 ? 1 : code == 18 ? 13 : 15;
        EXPECT_EQ(counting.draws, 2 * expected) << code;
    }
}

TEST(PartialBankWave, EveryWaveIsPlayableAndDecays)
{
    for (int32_t code : partialBankCodes) {
        ToneDriver driver(waveSetup(code));
        std::vector<int64_t> out{driver.tick(32767)};
        const auto rest = driver.render(60000);
        out.insert(out.end(), rest.begin(), rest.end());
        const int64_t early = peakOf(out, 0, 2000);
        EXPECT_GT(early, int64_t{1} << 27) << code;
        EXPECT_LT(peakOf(out, 50000, out.size()), early / 4) << code;
    }
}

// The random variation grows with the decay of the previous hit: a hit on a freshly struck
// voice is exact, one after a long decay differs between random streams. H1 never varies.
TEST(PartialBankWave, RandomVariationFollowsTheDecay)
{
    for (int32_t code : {7, 0}) {
        ToneDriver a(waveSetup(code)), b(waveSetup(code));
        b.lane = 3;
        a.tick(32767);
        b.tick(32767);
        a.render(50);
        b.render(50);
        EXPECT_EQ(a.render(1), b.render(1));
        a.tick(30000);
        b.tick(30000);
        EXPECT_EQ(a.render(2000), b.render(2000)) << code; // block exponent still 0

        a.render(20000);
        b.render(20000);
        a.tick(30000);
        b.tick(30000);
        if (code == 0)
            EXPECT_EQ(a.render(2000), b.render(2000));
        else
            EXPECT_NE(a.render(2000), b.render(2000));
    }
}

// With PARTIALS at 50 every overtone keeps its amplitude and decay: BRIGHTNESS and
// UPPER DECAY change nothing. At 0 they shape the sound.
TEST(PartialBankWave, PartialsDecideWhatBrightnessAndUpperDecayTouch)
{
    auto render = [](int32_t timbre, int32_t timbreEnv, int32_t timbreDecay) {
        ToneSetup s = waveSetup(13);
        s.timbre = timbre;
        s.timbreEnv = timbreEnv;
        s.timbreDecay = timbreDecay;
        ToneDriver driver(s);
        std::vector<int64_t> out{driver.tick(32767)};
        const auto rest = driver.render(8000);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    EXPECT_EQ(render(50, 0, 0), render(50, 50, 50));
    EXPECT_NE(render(0, 0, 25), render(0, 50, 25));
    EXPECT_NE(render(0, 50, 0), render(0, 50, 50));
    EXPECT_GT(brightnessOf(render(0, 50, 50)), 1.5 * brightnessOf(render(0, 0, 50)));
}

// BRIGHTNESS is scaled by the hit level: a soft hit is darker than a hard one.
TEST(PartialBankWave, SoftHitsAreDarker)
{
    ToneSetup s = waveSetup(11);
    s.timbre = 0;
    s.timbreEnv = 35;
    auto hit = [&](int32_t level) {
        ToneDriver driver(s);
        std::vector<int64_t> out{driver.tick(level)};
        const auto rest = driver.render(4000);
        out.insert(out.end(), rest.begin(), rest.end());
        return brightnessOf(out);
    };
    EXPECT_GT(hit(32767), 1.2 * hit(9000));
}

// H1 and the other waves keep separate areas: an H1 hit between two d1 hits leaves d1's
// area (here its block exponent, which sets the random depth of the next hit) untouched.
TEST(PartialBankWave, HarmonicAndBankWavesKeepTheirOwnState)
{
    auto secondHit = [](bool hitH1) {
        CountingRandom constant; // the same value for every draw, however many are made
        ToneDriver driver(waveSetup(7));
        driver.random = &constant;
        driver.tick(32767);
        driver.render(20000); // the d1 area's exponent grows as it decays
        ToneVoice& voice = driver.voice;
        voice.scheduleWave(0, 1, false);
        voice.countDownWave();
        if (hitH1)
            voice.trigger(32767, constant, 0);
        voice.scheduleWave(7, 1, false);
        voice.countDownWave();
        driver.tick(30000);
        return driver.render(500);
    };
    EXPECT_EQ(secondHit(true), secondHit(false));
}
