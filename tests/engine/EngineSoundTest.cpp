// The noise, click, distortion and equalizer units inside the whole engine.

#include "EngineTestSupport.h"

#include "engine/ChannelParams.h"
#include "engine/DrumEngine.h"
#include "engine/FixedPoint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace {

constexpr int64_t clipLevel = 2145336164; // 0.999 of full scale

// Advances the engine by `ticks` and keeps each frame. The engine carries its state from one call
// to the next, so two calls in a row give one unbroken stretch of sound. `ticks` must not be
// negative, because it is cast to an unsigned size.
std::vector<Frame> render(DrumEngine& engine, int ticks)
{
    std::vector<Frame> frames(static_cast<size_t>(ticks));
    for (Frame& frame : frames)
        engine.tick(frame);
    return frames;
}

// The range is half open, so `to` may equal the size but not pass it, and an empty range gives 0.
// Samples are widened before the absolute value is taken, because the magnitude of INT32_MIN does
// not fit in 32 bits.
int64_t peakOf(const std::vector<Frame>& frames, size_t from, size_t to)
{
    int64_t peak = 0;
    for (size_t i = from; i < to; ++i)
        for (int32_t v : frames[i])
            peak = std::max(peak, std::abs(int64_t{v}));
    return peak;
}

// A kit that uses every unit: each channel has its own filter, envelope, click,
// distortion and equalizer settings.
void loadBusyKit(DrumEngine& engine)
{
    // Values grow with the channel number so that no two channels get the same settings: channel
    // 5, for example, ends up with distortion amount 50, equalizer gain 40 and click type 31.
    // Types and outputs that have three choices cycle through them, so channels 0 and 3 share
    // output 0.
    for (int32_t c = 0; c < numChannels; ++c) {
        engine.setParam(c, param::noise_filter_type, c);
        engine.setParam(c, param::noise_filter_freq, 10 + 7 * c);
        engine.setParam(c, param::noise_filter_res, 4 * c);
        engine.setParam(c, param::noise_atk_mode, 2 * c);
        engine.setParam(c, param::noise_decay_type, c % 3);
        engine.setParam(c, param::noise_dec_lo, 5 * c);
        engine.setParam(c, param::noise_filter_env, 20 * c);
        engine.setParam(c, param::dist_amount, 10 * c);
        engine.setParam(c, param::dist_type, c % 3);
        engine.setParam(c, param::eq_gain, 8 * c);
        engine.setParam(c, param::eq_freq, 9 * c);
        engine.setParam(c, param::click_level, 10 * c);
        engine.setParam(c, param::click_type, 6 * c + 1);
        engine.setParam(c, param::pan, 8 * c);
        engine.setOutput(c, c % 3);
    }
}

} // namespace

TEST(EngineSound, DefaultHitIsAudibleBoundedAndDecays)
{
    auto engine = makeEngine();
    // The mixer gains finish their ramp first, so the silence check also covers settled gains and
    // the hit is measured at full gain.
    settleGains(*engine);
    const std::vector<Frame> before = render(*engine, 1000);
    EXPECT_EQ(peakOf(before, 0, before.size()), 0);

    engine->trigger(0, 127);
    const std::vector<Frame> hit = render(*engine, 60000);
    const int64_t loudest = peakOf(hit, 0, 4000);
    // This floor is 1/128 of full scale.
    EXPECT_GT(loudest, int64_t{1} << 24);
    EXPECT_LT(peakOf(hit, 0, hit.size()), clipLevel);
    EXPECT_LT(peakOf(hit, 50000, 60000), loudest / 100); // the default decay has long died away
    for (const Frame& frame : hit)
        for (size_t out = 2; out < frame.size(); ++out)
            ASSERT_EQ(frame[out], 0); // everything on the main bus
}

TEST(EngineSound, TwoFreshEnginesRenderBitIdenticalOutput)
{
    auto first = makeEngine();
    auto second = makeEngine();
    // Both engines get the same calls in the same order and later run for the same number of
    // ticks; a single extra tick on one side would end the bit-for-bit match.
    for (DrumEngine* engine : {first.get(), second.get()}) {
        engine->setParam(0, param::mix, 0); // the noise and click path alone
        engine->setParam(0, param::click_level, 40);
        engine->trigger(0, 100);
    }
    const std::vector<Frame> a = render(*first, 30000);
    const std::vector<Frame> b = render(*second, 30000);
    EXPECT_GT(peakOf(a, 0, a.size()), int64_t{1} << 24);
    EXPECT_EQ(a, b);

    // A busy kit with every unit and every channel, including independent noise.
    for (DrumEngine* engine : {first.get(), second.get()}) {
        // The engines are not rebuilt here. The new kit lands on engines that have already run
        // 30000 ticks, so the comparison also covers settings changed while running.
        loadBusyKit(*engine);
        engine->noiseIndependent = true;
    }
    // Velocities run from 30 down to 25 in the first round and from 120 down to 115 in the last,
    // so each stays within 1 to 127. State carries over between rounds, which is why the first
    // mismatch stops the test.
    for (int round = 0; round < 4; ++round) {
        for (DrumEngine* engine : {first.get(), second.get()})
            for (int32_t c = 0; c < numChannels; ++c)
                engine->trigger(c, 30 + 30 * round - c);
        ASSERT_EQ(render(*first, 5000), render(*second, 5000)) << "round " << round;
    }
}

TEST(EngineSound, IndependentNoiseSeparatesChannelsThatShareALane)
{
    auto shared = makeEngine();
    auto independent = makeEngine();
    independent->noiseIndependent = true;
    for (DrumEngine* engine : {shared.get(), independent.get()}) {
        engine->setParam(0, param::mix, 0);
        engine->setParam(2, param::mix, 0);
        // Each output is a pair of frame slots, so moving channel 2 to output 1 puts it in slot 2,
        // apart from channel 0 in slot 0. With equal settings and panning, equal samples then mean
        // equal noise.
        engine->setOutput(2, 1);
        engine->trigger(0, 127);
        engine->trigger(2, 127);
    }
    const std::vector<Frame> s = render(*shared, 2000);
    const std::vector<Frame> i = render(*independent, 2000);
    int sameSharedPairs = 0;
    int sameIndependentPairs = 0;
    for (size_t t = 0; t < s.size(); ++t) {
        sameSharedPairs += s[t][0] == s[t][2]; // channel 0 on main, channel 2 on aux 1, both centred
        sameIndependentPairs += i[t][0] == i[t][2];
    }
    EXPECT_EQ(sameSharedPairs, 2000); // channels 0 and 2 share their noise
    // Up to a tenth of the ticks may still agree, since two separate noise streams can meet on the
    // same value.
    EXPECT_LT(sameIndependentPairs, 200);
}

TEST(EngineSound, ClickSoundsAndEnds)
{
    // Two engines that differ only in the click level: their difference is the click.
    auto clicked = makeEngine();
    // Subtracting the two only isolates the click while they run in lockstep, so the click type,
    // the settling ticks and the hit are the same for both.
    auto plain = makeEngine();
    clicked->setParam(0, param::click_level, 50);
    for (DrumEngine* engine : {clicked.get(), plain.get()}) {
        engine->setParam(0, param::click_type, 9); // P1
        settleGains(*engine);
        engine->trigger(0, 127);
    }
    const std::vector<Frame> a = render(*clicked, 20000);
    const std::vector<Frame> b = render(*plain, 20000);
    std::vector<Frame> click(a.size());
    for (size_t t = 0; t < a.size(); ++t)
        for (size_t out = 0; out < numOutputs; ++out)
            click[t][out] = a[t][out] - b[t][out];
    // The click has to peak within the first 200 ticks, at more than 1/32 of full scale.
    const int64_t pulse = peakOf(click, 0, 200);
    EXPECT_GT(pulse, int64_t{1} << 26);
    // What stays is the one-pole filter's rounding dead band, far below the pulse.
    EXPECT_LT(peakOf(click, 10000, click.size()), pulse / 1000);
}

TEST(EngineSound, ChannelPathRunsDistortionThenClickThenEqualizer)
{
    auto engine = makeEngine();
    engine->setParam(0, param::mix, 0);
    engine->setParam(0, param::dist_amount, 30);
    engine->setParam(0, param::dist_type, 0);
    engine->setParam(0, param::click_level, 50);
    engine->setParam(0, param::click_type, 3); // N4
    engine->trigger(0, 127);
    Frame out{};
    ChannelTaps taps{};
    int shaped = 0;
    for (int t = 0; t < 3000; ++t) {
        // Passing `taps` exposes the signal between the units. The entries read here lie six apart
        // and follow channel 0 through the path: input, distortion input, distortion output,
        // signal after the click, channel output.
        engine->tick(out, nullptr, &taps);
        const int64_t x = taps[6];
        const int64_t y = taps[12];
        const int64_t z = taps[18];
        // Counts the ticks on which the distortion changed its input. Without this count the test
        // would also pass with the distortion doing nothing.
        shaped += y != x;
        // Flat equalizer: the channel output is the clicked signal scaled by 8231 / 32768.
        ASSERT_EQ(taps[24], pack(wmul(z, 8231))) << t;
        // The distortion gets the channel input divided by four, rounded down by the arithmetic
        // shift.
        ASSERT_EQ(x, taps[0] >> 2);
    }
    EXPECT_GT(shaped, 2000);
}

TEST(EngineSound, MuteGroupHitChokesTheOtherMembersNoise)
{
    auto engine = makeEngine();
    for (int32_t c : {0, 1}) {
        engine->setParam(c, param::mute_group, 1);
        // A long decay keeps the noise high for the 2000 ticks of each stretch, so a level of zero
        // later on comes from the choke and not from the noise running out.
        engine->setParam(c, param::noise_decay, 50);
    }
    engine->trigger(1, 127);
    tickMany(*engine, 2000);
    // The level has 16 fraction bits, so the shift leaves its integer part. This must hold before
    // the second hit, or the zero expected below would prove nothing.
    ASSERT_GT(engine->noiseChannel(1).level >> 16, 16000);
    engine->trigger(0, 127);
    tickMany(*engine, 2000);
    EXPECT_EQ(engine->noiseChannel(1).level >> 16, 0);
    // The new hit is now as old as channel 1's was at the first check, so the same threshold
    // applies.
    EXPECT_GT(engine->noiseChannel(0).level >> 16, 16000);
}
