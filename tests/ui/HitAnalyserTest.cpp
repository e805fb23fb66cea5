#include "ui/HitAnalyser.h"

#include "engine/DrumEngine.h"
#include "engine/ParamInfo.h"
#include "processor/PhysicalValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using ui::HitAnalyser;
using zarvo::ChannelParams;
namespace param = zarvo::param;

constexpr double tickRate = 78000000.0 / 2048.0;

// The bin that holds a time in seconds, on the analyser's logarithmic axis.
int binOf(double seconds) { return static_cast<int>(std::floor(400.0 * std::log(seconds / 0.001) / std::log(20000.0))); }

// The last bin whose level is at or above the given dB (-1 when none).
int lastBinAbove(const std::vector<float>& curve, float db)
{
    int last = -1;
    for (int b = 0; b < static_cast<int>(curve.size()); ++b)
        if (!std::isnan(curve[static_cast<size_t>(b)]) && curve[static_cast<size_t>(b)] >= db)
            last = b;
    return last;
}

ChannelParams sine(int decay, int decayType = 0)
{
    ChannelParams p;
    p[param::tone_wave] = 0; // A1 Sine
    p[param::tone_decay] = decay;
    p[param::tone_decay_type] = decayType;
    p[param::tone_punch] = 0;
    p[param::tone_bend] = 50; // no bend
    p[param::noise_decay] = 0;
    return HitAnalyser::analysisValues(p);
}

// The sanitizer build (scripts/sanitize.sh) runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int sanitizerSlowdown = 4;
#else
constexpr int sanitizerSlowdown = 1;
#endif

// Waits until the analyser has nothing left to render, or gives up after a minute.
void waitUntilIdle(const HitAnalyser& analyser)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (analyser.isBusy() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Asks until the channel's result answers `values`, or gives up after a minute (renders
// are many times slower in the sanitizer build on a busy machine).
HitAnalyser::ResultPtr waitFor(HitAnalyser& analyser, int channel, const ChannelParams& values)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        auto r = analyser.request(channel, values);
        if (r != nullptr && r->params == values)
            return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return analyser.request(channel, values);
}

TEST(HitAnalyserBins, EdgesAndTimes)
{
    EXPECT_DOUBLE_EQ(HitAnalyser::binTime(0), 0.001);
    EXPECT_NEAR(HitAnalyser::binTime(400), 20.0, 1e-9);
    EXPECT_EQ(HitAnalyser::binEnd(399), 761719) << "20 s of engine ticks, rounded up";
    EXPECT_EQ(HitAnalyser::binEnd(0), static_cast<int64_t>(std::ceil(0.001 * std::pow(20000.0, 1 / 400.0) * tickRate)));
    for (int k = 1; k < HitAnalyser::numBins; ++k) {
        ASSERT_GT(HitAnalyser::binEnd(k), HitAnalyser::binEnd(k - 1)) << k;
        // A bin ends where the next one's nominal time starts.
        ASSERT_NEAR(static_cast<double>(HitAnalyser::binEnd(k - 1)) / tickRate, HitAnalyser::binTime(k), 1.0 / tickRate);
    }
}

TEST(HitAnalyserBins, DecibelsMarkEndedSilentAndUnmeasuredBins)
{
    HitAnalyser::Bins bins;
    std::vector<double> values(HitAnalyser::numBins, 0.0);
    bins.set(0);
    values[0] = 2.0;
    bins.set(1);
    values[1] = 1.0;
    bins.set(2); // measured, but nothing there
    bins.set(300);
    values[300] = 1.0;
    const auto db = HitAnalyser::toDecibels(values, bins, HitAnalyser::binTime(250), 2.0);
    EXPECT_FLOAT_EQ(db[0], 0.0f);
    EXPECT_NEAR(db[1], -6.0206f, 1e-3);
    EXPECT_TRUE(std::isinf(db[2]) && db[2] < 0);
    EXPECT_TRUE(std::isnan(db[3])) << "no measurement";
    EXPECT_TRUE(std::isinf(db[300]) && db[300] < 0) << "after the sound ended";
    const auto noReference = HitAnalyser::toDecibels(values, bins, 20.0, 0.0);
    for (float v : noReference)
        ASSERT_TRUE(std::isinf(v) && v < 0);
}

TEST(HitAnalyserValues, OnlyToneNoiseEnvelopeAndEchoTempoCount)
{
    const ChannelParams base = HitAnalyser::analysisValues(ChannelParams{});
    EXPECT_EQ(base[param::mix], 20);
    struct Case {
        int id;
        int value;
        bool counts;
    };
    const Case cases[] = {
        {param::level, 10, false},           {param::pan, 0, false},
        {param::noise_filter_type, 4, false}, {param::noise_filter_freq, 3, false},
        {param::noise_filter_res, 9, false},  {param::noise_filter_env, 90, false},
        {param::click_level, 40, false},      {param::dist_amount, 30, false},
        {param::eq_gain, 40, false},          {param::echo_amount, 12, false},
        {param::echo_feedback, 12, false},    {param::mix, 0, false},
        {param::mute_group, 1, false},        {param::tone_decay, 40, true},
        {param::noise_attack, 9, true},       {param::noise_dec_lo, 5, true},
        {param::tone_wave, 3, true},          {param::echo_bpm, 200, true},
    };
    for (const Case& c : cases) {
        ChannelParams p;
        p[c.id] = c.value;
        EXPECT_EQ(HitAnalyser::analysisValues(p) != base, c.counts) << "id " << c.id;
    }
}

// The analyser's tone measurement of a decaying sine reaches -36 dB in the bin where the
// engine's own channel output does.
TEST(HitAnalyserShape, SineToneCurveFallsWhereTheEngineOutputFalls)
{
    struct Case {
        int decay;
        int decayType;
    };
    for (const Case c : {Case{8, 0}, Case{20, 0}, Case{34, 0}, Case{20, 1}}) {
        SCOPED_TRACE(::testing::Message() << "decay " << c.decay << " type " << c.decayType);
        ChannelParams values = sine(c.decay, c.decayType);
        const auto result = HitAnalyser::analyse(values, {});
        ASSERT_NE(result, nullptr);

        // The same sound through a whole engine, tone only, mixer settled, main left output.
        ChannelParams toneOnly = values;
        toneOnly[param::mix] = 40; // noise silent
        zarvo::DrumEngine engine(false);
        engine.setParam(0, param::tone_wave, toneOnly[param::tone_wave]);
        engine.flushPendingWaves();
        for (int id = 0; id < zarvo::numParams; ++id)
            engine.setParam(0, id, toneOnly[id]);
        std::array<int32_t, zarvo::numOutputs> out{};
        for (int i = 0; i < 6000; ++i)
            engine.tick(out);
        engine.trigger(0, 127);
        std::vector<double> level;
        // Long enough for the level to fall well below -36 dB.
        const auto ticks = static_cast<int64_t>((1.5 * zarvo::host::decayTimeSeconds(c.decay) + 0.2) * tickRate);
        for (int64_t k = 0; k < ticks; ++k) {
            engine.tick(out);
            level.push_back(std::abs(static_cast<double>(out[0])));
        }
        const double peak = *std::max_element(level.begin(), level.end());
        ASSERT_GT(peak, 0.0);
        size_t lastLoud = 0;
        for (size_t k = 0; k < level.size(); ++k)
            if (level[k] >= peak * std::pow(10.0, -36.0 / 20.0))
                lastLoud = k;
        const int engineBin = binOf(static_cast<double>(lastLoud + 1) / tickRate);

        // The measured cycle peaks fall where the output falls.
        HitAnalyser::RenderData data;
        ASSERT_TRUE(HitAnalyser::renderHit(values, 127, data, {}));
        const double rawMax = *std::max_element(data.tonePeaks.begin(), data.tonePeaks.end());
        const auto raw = HitAnalyser::toDecibels(data.tonePeaks, data.toneBins, data.toneEnd, rawMax);
        EXPECT_NEAR(lastBinAbove(raw, -36.0f), engineBin, 1);
        // The drawn curve takes each bin's neighbourhood maximum (8 % of its time back), so
        // on a falling level it trails by up to 8 % in time: about three bins, never early.
        const int drawnBin = lastBinAbove(result->tone, -36.0f);
        EXPECT_GE(drawnBin, engineBin - 1);
        EXPECT_LE(drawnBin, engineBin + 4);
        EXPECT_FLOAT_EQ(*std::max_element(result->tone.begin(), result->tone.end()), 0.0f);
    }
}

TEST(HitAnalyserShape, SoftCurvesOnlyWithVelocityDecaysAndBelowTheHardOnes)
{
    ChannelParams none = sine(20);
    const auto plain = HitAnalyser::analyse(none, {});
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->toneSoft.empty());
    EXPECT_TRUE(plain->noiseSoft.empty());
    EXPECT_EQ(plain->tone.size(), 400u);
    EXPECT_EQ(plain->noise.size(), 400u);

    ChannelParams noiseOnly = none;
    noiseOnly[param::noise_dec_lo] = 5;
    noiseOnly[param::noise_decay] = 30;
    const auto n = HitAnalyser::analyse(noiseOnly, {});
    EXPECT_TRUE(n->toneSoft.empty());
    EXPECT_EQ(n->noiseSoft.size(), 400u);

    ChannelParams both = noiseOnly;
    both[param::tone_dec_lo] = 5;
    const auto r = HitAnalyser::analyse(both, {});
    ASSERT_EQ(r->toneSoft.size(), 400u);
    for (const auto* curves : {&r->tone, &r->noise, &r->toneSoft, &r->noiseSoft})
        for (float v : *curves)
            ASSERT_TRUE(std::isnan(v) || v <= 1e-4f) << "levels are relative to the hard maximum";
    const float softTop = *std::max_element(r->toneSoft.begin(), r->toneSoft.end(),
                                            [](float a, float b) { return std::isnan(a) || a < b; });
    EXPECT_LT(softTop, -3.0f) << "velocity 40 is quieter than 127";
    EXPECT_LT(lastBinAbove(r->toneSoft, -36.0f), lastBinAbove(r->tone, -36.0f)) << "the short soft decay";
}

TEST(HitAnalyserShape, RenderStopsSoonAfterTheSoundHasFaded)
{
    ChannelParams values;
    values[param::mix] = 0; // the tone voice stays silent
    values[param::noise_decay] = 0;
    HitAnalyser::RenderData data;
    ASSERT_TRUE(HitAnalyser::renderHit(values, 127, data, {}));
    EXPECT_EQ(data.toneEnd, 0.0);
    EXPECT_TRUE(data.toneBins.none());
    ASSERT_GT(data.noiseEnd, 0.0);
    int lastBin = 0;
    for (int b = 0; b < HitAnalyser::numBins; ++b)
        if (data.noiseBins[static_cast<size_t>(b)])
            lastBin = b;
    // Never before 50 ms; at the latest 0.15 s after the level fell 70 dB below its peak.
    EXPECT_GE(HitAnalyser::binTime(lastBin + 1), 0.05);
    EXPECT_LE(HitAnalyser::binTime(lastBin), data.noiseEnd + 0.15);
    EXPECT_GT(HitAnalyser::binTime(lastBin + 1), 0.15);
}

TEST(HitAnalyserShape, VelocityIsClampedAndAbortIsAskedEvery4096Ticks)
{
    const ChannelParams values = HitAnalyser::analysisValues(ChannelParams{});
    HitAnalyser::RenderData zero;
    ASSERT_TRUE(HitAnalyser::renderHit(values, 0, zero, {}));
    EXPECT_GT(zero.toneEnd, 0.0) << "velocity 0 plays as 1";

    int asked = 0;
    HitAnalyser::RenderData aborted;
    EXPECT_FALSE(HitAnalyser::renderHit(values, 127, aborted, [&] { return ++asked > 2; }));
    EXPECT_EQ(asked, 3);
    int lastBin = 0;
    for (int b = 0; b < HitAnalyser::numBins; ++b)
        if (aborted.noiseBins[static_cast<size_t>(b)])
            lastBin = b;
    EXPECT_EQ(lastBin, binOf(8191.5 / tickRate)) << "two intervals of 4096 ticks ran";
}

TEST(HitAnalyserRequests, ChannelsOutsideTheKitGiveNothing)
{
    HitAnalyser analyser;
    EXPECT_EQ(analyser.request(-1, sine(10)), nullptr);
    EXPECT_EQ(analyser.request(6, sine(10)), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(analyser.renderCount(), 0);
}

TEST(HitAnalyserRequests, SameValuesShareTheCachedResult)
{
    HitAnalyser analyser;
    const ChannelParams a = sine(12);
    EXPECT_EQ(analyser.request(2, a), nullptr) << "nothing before the first render";
    const auto first = waitFor(analyser, 2, a);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->params, a);
    const int renders = analyser.renderCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(analyser.request(2, a).get(), first.get());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(analyser.renderCount(), renders) << "asking again renders nothing";
    EXPECT_EQ(analyser.request(3, a), nullptr) << "results are per channel";
}

// A, B, A in quick succession ends with A's curve, whether B's render was in flight or not.
TEST(HitAnalyserRequests, QuickBackAndForthEndsOnTheLatestValues)
{
    HitAnalyser analyser;
    const ChannelParams a = sine(10);
    const ChannelParams b = sine(48); // a long render
    ASSERT_NE(waitFor(analyser, 0, a), nullptr);
    for (int delayMs : {0, 5, 30}) {
        analyser.request(0, b);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        analyser.request(0, a);
        waitUntilIdle(analyser);
        const auto shown = analyser.request(0, a);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->params, a) << "after " << delayMs << " ms";
    }
}

// Requests of other channels that arrive while a render runs, or that replace each other in
// the one pending slot, are all served.
TEST(HitAnalyserRequests, RequestsDuringARenderAreServedAfterIt)
{
    HitAnalyser analyser;
    const ChannelParams longOne = sine(48);
    analyser.request(0, longOne);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    analyser.request(1, sine(5));
    analyser.request(2, sine(6)); // replaces channel 1's pending request
    waitUntilIdle(analyser);
    for (const auto& [channel, values] : {std::pair{0, longOne}, {1, sine(5)}, {2, sine(6)}}) {
        const auto shown = analyser.request(channel, values);
        ASSERT_NE(shown, nullptr) << channel;
        EXPECT_EQ(shown->params, values) << channel;
    }
}

TEST(HitAnalyserLifetime, ShutDownDuringALongRenderIsPrompt)
{
    ChannelParams endless = sine(50);
    endless[param::noise_decay] = 50;
    endless[param::noise_decay_type] = 2; // gate: holds
    auto analyser = std::make_unique<HitAnalyser>();
    analyser->request(0, endless);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(analyser->renderCount(), 0) << "the render is still running";
    const auto start = std::chrono::steady_clock::now();
    analyser.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    std::printf("analyser shut-down during a render: %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 250 * sanitizerSlowdown);
}

} // namespace
