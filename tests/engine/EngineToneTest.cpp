#include "EngineTestSupport.h"

#include "engine/ChannelParams.h"
#include "engine/ParamInfo.h"
#include "engine/WaveCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace zarvo;
using namespace zarvo::test;

// A default kit plays its default wave (d1) on every channel, through the channel path
// to the main outputs; a quiet engine stays at exactly zero.
TEST(EngineTone, DefaultKitSoundsWithItsDefaultWave)
{
    auto engine = makeEngine();
    settleGains(*engine);
    for (int32_t c = 0; c < numChannels; ++c) {
        EXPECT_EQ(engine->toneVoice(c).setup().waveCode, 7);
        EXPECT_EQ(engine->toneVoice(c).lastOutput, 0);
    }
    for (int32_t c = 0; c < numChannels; ++c) {
        engine->trigger(c, 127);
        int64_t tonePeak = 0, mainPeak = 0;
        for (int i = 0; i < 4000; ++i) {
            const Frame out = tickOnce(*engine);
            tonePeak = std::max(tonePeak, std::abs(engine->toneVoice(c).lastOutput));
            mainPeak = std::max<int64_t>(mainPeak, std::abs(int64_t{out[0]}) + std::abs(int64_t{out[1]}));
        }
        EXPECT_GT(tonePeak, int64_t{1} << 28) << c;
        EXPECT_GT(mainPeak, int64_t{1} << 26) << c;
    }
}

// A wave chosen on a channel is taken by the next hit, which already sounds with it.
TEST(EngineTone, EveryPartialBankWaveIsPlayableThroughTheEngine)
{
    for (int32_t index = 0; index < numWaves; ++index) {
        const int32_t code = waveCodeForIndex(index);
        if (algorithmForWave(code) < 11)
            continue;
        auto engine = makeEngine();
        engine->setParam(1, param::tone_wave, index);
        engine->trigger(1, 110);
        int64_t peak = 0;
        for (int i = 0; i < 3000; ++i) {
            tickOnce(*engine);
            peak = std::max(peak, std::abs(engine->toneVoice(1).lastOutput));
        }
        EXPECT_EQ(engine->toneVoice(1).setup().waveCode, code);
        EXPECT_GT(peak, int64_t{1} << 27) << index;
    }
}
