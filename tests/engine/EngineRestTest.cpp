#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Random short sounds: every parameter drawn, decays and resonance kept short, a flat
// equalizer and no echoes, so the channels ring out and the engine rests between hits.
void drawKit(DrumEngine& engine, std::mt19937& random)
{
    for (int32_t c = 0; c < numChannels; ++c) {
        for (int32_t id = 0; id < numParams; ++id)
            engine.setParam(c, id, static_cast<int32_t>(random() % static_cast<uint32_t>(paramInfo(id).maximum + 1)));
        for (const int32_t id : {param::tone_decay, param::tone_dec_lo, param::noise_decay, param::noise_dec_lo})
            engine.setParam(c, id, static_cast<int32_t>(random() % 30));
        engine.setParam(c, param::tone_wave, static_cast<int32_t>(random() % 4)); // waves whose phases only run
        engine.setParam(c, param::noise_filter_res, static_cast<int32_t>(random() % 4)); // resonance may ring for ever
        engine.setParam(c, param::eq_gain, 24);
        engine.setParam(c, param::dist_amount, 0);
        engine.setParam(c, param::mix, paramInfo(param::mix).maximum / 2); // tone and noise mixed
        engine.setParam(c, param::level, paramInfo(param::level).maximum);
        engine.setParam(c, param::echo_feedback, 0);
        engine.setParam(c, param::echo_amount, 0);
    }
    engine.flushPendingWaves();
}

} // namespace

// A resting engine skips ticks in bulk; whatever it held, the next hit must sound as if
// every tick had run. Compared frame by frame with an engine on the reference path.
TEST(EngineRest, RestsInBulkGiveTheFramesOfEveryTick)
{
    if (!makeEngine()->vectorLanes())
        GTEST_SKIP() << "no vector lanes on this processor";
    constexpr int64_t ticks = 400'000;
    int64_t rested = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random{seed};
        auto fast = makeEngine();
        auto reference = makeEngine();
        reference->useReferencePath(true);
        std::mt19937 kitDraw{seed * 7919};
        drawKit(*fast, kitDraw);
        kitDraw.seed(seed * 7919);
        drawKit(*reference, kitDraw);
        Frame a{}, b{};
        for (int64_t t = 0; t < ticks;) {
            if (random() % 40000 == 0) {
                const auto c = static_cast<int32_t>(random() % numChannels);
                const auto velocity = static_cast<int32_t>(1 + random() % 127);
                fast->trigger(c, velocity);
                reference->trigger(c, velocity);
            }
            const int32_t skipped = fast->restTicks(static_cast<int32_t>(1 + random() % 700));
            for (int32_t k = 0; k < skipped; ++k) {
                reference->tick(b);
                ASSERT_EQ(b, Frame{}) << "seed " << seed << " tick " << t + k;
            }
            if (skipped > 0) {
                rested += skipped;
                t += skipped;
                continue;
            }
            fast->tick(a);
            reference->tick(b);
            ASSERT_EQ(a, b) << "seed " << seed << " tick " << t;
            ++t;
        }
    }
    // Some kits never rest (echoes keep coming); most do, often.
    EXPECT_GT(rested, 6 * ticks / 3) << "the engines hardly rested";
}
