#include "EngineTestSupport.h"
#include "ToneDriver.h"
#include "WaveTestSupport.h"

#include "engine/ParamInfo.h"
#include "engine/PartialRecords.h"
#include "engine/ToneVoice.h"
#include "engine/WaveCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;
using namespace zarvo::testing;

namespace {

// Channel 0's tone, hit at full velocity in the first tick and again at `restrikeAt`.
std::vector<int64_t> engineTone(int32_t waveIndex, int32_t ticks, int32_t restrikeAt = -1)
{
    auto engine = makeEngine();
    engine->setParam(0, param::tone_wave, waveIndex);
    engine->setParam(0, param::tone_decay, 12);
    engine->flushPendingWaves();
    std::vector<int64_t> tone;
    tone.reserve(static_cast<size_t>(ticks));
    engine->trigger(0, 127);
    for (int32_t i = 0; i < ticks; ++i) {
        if (i == restrikeAt)
            engine->trigger(0, 127);
        tickOnce(*engine);
        tone.push_back(engine->toneVoice(0).lastOutput);
    }
    return tone;
}

// The largest step between neighbouring samples.
int64_t steepestOf(const std::vector<int64_t>& v, size_t from, size_t to)
{
    int64_t steepest = 0;
    for (size_t i = from + 1; i < to; ++i)
        steepest = std::max(steepest, std::abs(v[i] - v[i - 1]));
    return steepest;
}

} // namespace

// Every wave sounds at once, never passes full scale, dies away below a 16-bit step, and
// two engines render it identically.
TEST(ToneWaves, EveryWaveSoundsStaysBoundedAndDecaysIdentically)
{
    constexpr int32_t ticks = 16000;
    const int64_t fullScale = int64_t{1} << 31;
    for (int32_t index = 0; index < numWaves; ++index) {
        const auto tone = engineTone(index, ticks);
        const int64_t early = peakOf(tone, 0, 2000);
        EXPECT_GT(early, fullScale >> 4) << waveNames[static_cast<size_t>(index)];
        EXPECT_LE(peakOf(tone, 0, ticks), fullScale) << waveNames[static_cast<size_t>(index)];
        EXPECT_LT(peakOf(tone, ticks - 4000, ticks), int64_t{1} << 16) << waveNames[static_cast<size_t>(index)];
        EXPECT_EQ(tone, engineTone(index, ticks)) << waveNames[static_cast<size_t>(index)];
    }
}

// A hit on a ringing voice continues its waveform: the step into the new hit is no larger
// than the steepest step of the sound that follows.
TEST(ToneWaves, RestrikeOfARingingVoiceHasNoJump)
{
    constexpr int32_t restrike = 2011;
    for (int32_t index = 0; index < numWaves; ++index) {
        const auto tone = engineTone(index, restrike + 300, restrike);
        const int64_t jump = std::abs(tone[restrike] - tone[restrike - 1]);
        const int64_t steepest = steepestOf(tone, restrike, tone.size());
        EXPECT_GT(peakOf(tone, restrike - 200, restrike), int64_t{1} << 24) << waveNames[static_cast<size_t>(index)];
        EXPECT_LE(jump, steepest * 6 / 5 + (int64_t{1} << 20)) << waveNames[static_cast<size_t>(index)];
    }
}

// Ring hits draw nine values, FM pairs two (even when their depth is 0), partial banks one
// per overtone; the analog, T-bridge, FM chain and cymbal waves draw nothing.
TEST(ToneWaves, RandomDrawsPerHit)
{
    for (int32_t code = 0; code < numWaves; ++code) {
        const int32_t selector = algorithmForWave(code);
        const int expected = selector == 7 ? 9 : selector == 9 ? 2 : selector >= 11 ? partialRecordFor(code).count - 1 : 0;
        ToneSetup s;
        s.waveCode = code;
        ToneDriver driver(s);
        FixedRandom random;
        driver.random = &random;
        driver.tick(32767);
        EXPECT_EQ(random.draws, expected) << code;
        driver.render(3000);
        driver.tick(20000);
        EXPECT_EQ(random.draws, 2 * expected) << code;
    }
}
