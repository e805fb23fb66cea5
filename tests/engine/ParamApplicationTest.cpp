#include "EngineTestSupport.h"

#include "engine/ChannelToneSetup.h"
#include "engine/MixGains.h"
#include "engine/WaveCodes.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

constexpr int32_t waveChangeDelay = 1016;

void hitAndTick(DrumEngine& engine, int32_t channel)
{
    engine.trigger(channel, 100);
    tickOnce(engine);
}

} // namespace

TEST(MixGains, ToneAndNoiseBalance)
{
    EXPECT_EQ(toneMixGain(0), 0);
    EXPECT_EQ(toneMixGain(10), 8188); // 16380 squared
    EXPECT_EQ(toneMixGain(20), 32766);
    EXPECT_EQ(toneMixGain(21), 32767);
    EXPECT_EQ(toneMixGain(40), 32767);
    for (int32_t type : {0, 2, 4})
        EXPECT_EQ(noiseMixGain(0, type), 65532) << type;
    for (int32_t type : {1, 3, 5, 6})
        EXPECT_EQ(noiseMixGain(20, type), 65534) << type;
    EXPECT_EQ(noiseMixGain(40, 0), 0);
    EXPECT_EQ(noiseMixGain(40, 1), 0);
    EXPECT_EQ(noiseMixGain(30, 1), 2 * (65520 - 30 * 1638));
}

TEST(ParamApplication, ToneSetupOrderAndWaveCode)
{
    ChannelParams p;
    EXPECT_EQ(toneSetupFor(p), ToneSetup{}); // the defaults agree
    p[param::tone_wave] = 0;                  // "A1 Sine"
    p[param::tone_timbre] = 11;
    p[param::tone_timb_env] = 22;
    p[param::tone_dec_lo] = 51;
    const ToneSetup s = toneSetupFor(p);
    EXPECT_EQ(s.waveCode, 23);
    EXPECT_EQ(s.timbre, 11);
    EXPECT_EQ(s.timbreEnv, 22);
    EXPECT_EQ(s.decayLow, 51);
}

TEST(ParamApplication, SetParamClampsAndIgnoresBadAddresses)
{
    auto engine = makeEngine();
    engine->setParam(2, param::eq_gain, -5);
    EXPECT_EQ(engine->paramValue(2, param::eq_gain), 0);
    engine->setParam(2, param::eq_gain, 1000);
    EXPECT_EQ(engine->paramValue(2, param::eq_gain), 48);
    engine->setParam(2, param::noise_dec_lo, 51);
    EXPECT_EQ(engine->paramValue(2, param::noise_dec_lo), 51);
    engine->setParam(2, param::level, 60);
    EXPECT_EQ(engine->mixer().levelGain[2], 32766); // applied clamped to 50

    for (int32_t channel : {-1, 6, 1000})
        engine->setParam(channel, param::level, 0);
    for (int32_t id : {-1, 34, 99})
        engine->setParam(0, id, 0);
    for (int32_t c = 0; c < numChannels; ++c)
        EXPECT_EQ(engine->paramValue(c, param::level), 50) << c;
    EXPECT_EQ(engine->paramValue(6, param::level), 0);
    EXPECT_EQ(engine->paramValue(0, 34), 0);
}

TEST(ParamApplication, LevelAndPanApplyAtOnce)
{
    auto engine = makeEngine();
    engine->setParam(3, param::level, 25);
    EXPECT_EQ(engine->mixer().levelGain[3], 8183);
    engine->setParam(3, param::pan, 0);
    EXPECT_EQ(engine->mixer().panRight[3], 0);
    EXPECT_EQ(engine->mixer().targetRight[3], 0);
}

TEST(ParamApplication, EnvelopeAndToneEditsWaitForTheNextHit)
{
    auto engine = makeEngine();
    hitAndTick(*engine, 1);
    engine->setParam(1, param::tone_decay, 40);
    engine->setParam(1, param::tone_pitch, 100);
    tickMany(*engine, 100);
    EXPECT_EQ(engine->toneVoice(1).setup().decay, 25); // the ringing hit keeps its shape
    EXPECT_EQ(engine->toneVoice(1).setup().pitch, 120);
    hitAndTick(*engine, 1);
    EXPECT_EQ(engine->toneVoice(1).setup().decay, 40);
    EXPECT_EQ(engine->toneVoice(1).setup().pitch, 100);
    EXPECT_EQ(engine->toneVoice(0).setup().decay, 25);
}

TEST(ParamApplication, SpectraAndTimbreReachTheRingingVoiceAtOnce)
{
    auto engine = makeEngine();
    engine->setParam(0, param::tone_decay, 40); // waits for a hit
    engine->setParam(0, param::tone_spectra, 80);
    const ToneSetup& s = engine->toneVoice(0).setup();
    EXPECT_EQ(s.spectra, 80);
    EXPECT_EQ(s.decay, 25); // a copy of the setup it plays, not the channel's
    engine->setParam(0, param::tone_timbre, 7);
    EXPECT_EQ(s.timbre, 7);
    EXPECT_EQ(s.decay, 25);

    // With a wave change pending, the live edit keeps that change as it is.
    engine->setParam(0, param::tone_wave, 2); // code 24
    tickMany(*engine, 10);
    engine->setParam(0, param::tone_spectra, 60);
    EXPECT_EQ(engine->toneVoice(0).pendingWave(), 24);
    tickMany(*engine, waveChangeDelay - 11);
    EXPECT_EQ(engine->toneVoice(0).pendingWave(), 24);
    tickOnce(*engine);
    EXPECT_EQ(engine->toneVoice(0).setup().waveCode, 24);
}

TEST(ParamApplication, WaveEditSwitchesAfterItsDelayOrAtTheNextHit)
{
    auto engine = makeEngine();
    EXPECT_EQ(engine->toneVoice(2).pendingWave(), -1); // the initial load schedules nothing
    engine->setParam(2, param::tone_wave, 26);       // the wave in force: nothing scheduled
    EXPECT_EQ(engine->toneVoice(2).pendingWave(), -1);

    engine->setParam(2, param::tone_wave, 0); // code 23
    EXPECT_EQ(engine->toneVoice(2).pendingWave(), 23);
    tickMany(*engine, waveChangeDelay - 1);
    EXPECT_EQ(engine->toneVoice(2).setup().waveCode, 7);
    tickOnce(*engine);
    EXPECT_EQ(engine->toneVoice(2).setup().waveCode, 23);
    EXPECT_EQ(engine->toneVoice(2).pendingWave(), -1);

    // Back to the playing wave while another change is pending: a change to the
    // playing wave is scheduled.
    engine->setParam(2, param::tone_wave, 1);  // code 26
    engine->setParam(2, param::tone_wave, 0);  // code 23, in force
    EXPECT_EQ(engine->toneVoice(2).pendingWave(), 23);

    // A hit takes the pending wave at once.
    engine->setParam(2, param::tone_wave, 8); // code 35
    hitAndTick(*engine, 2);
    EXPECT_EQ(engine->toneVoice(2).setup().waveCode, 35);
    EXPECT_EQ(engine->toneVoice(2).pendingWave(), -1);

    engine->setParam(2, param::tone_wave, 3); // code 25
    engine->flushPendingWaves();
    EXPECT_EQ(engine->toneVoice(2).setup().waveCode, 25);

    // Two edits within the delay: only the second wave plays, a full delay after it.
    engine->setParam(2, param::tone_wave, 4); // code 36
    tickMany(*engine, 500);
    engine->setParam(2, param::tone_wave, 5); // code 37
    tickMany(*engine, waveChangeDelay - 1);
    EXPECT_EQ(engine->toneVoice(2).setup().waveCode, 25);
    tickOnce(*engine);
    EXPECT_EQ(engine->toneVoice(2).setup().waveCode, 37);
}
