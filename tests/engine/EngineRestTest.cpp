#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The default kit, which rings out within seconds, varied where the rest must carry
// state exactly: filter types and cut-offs (noise lanes), pitch (tone phases), mix and
// pan, shared or independent noise.
void drawKit(DrumEngine& engine, std::mt19937& random)
{
    for (int32_t c = 0; c < numChannels; ++c)
        for (const int32_t id : {param::noise_filter_type, param::noise_filter_freq, param::tone_pitch, param::mix,
                                 param::pan})
            engine.setParam(c, id, static_cast<int32_t>(random() % static_cast<uint32_t>(paramInfo(id).maximum + 1)));
    engine.noiseIndependent = random() % 2 == 0;
}

} // namespace

// A resting engine skips ticks in bulk; whatever it held, the next hit must sound as if
// every tick had run. Compared frame by frame with an engine on the reference path.
TEST(EngineRest, RestsInBulkGiveTheFramesOfEveryTick)
{
    if (!makeEngine()->vectorLanes())
        GTEST_SKIP() << "no vector lanes on this processor";
    constexpr int64_t ticks = 600'000;
    int64_t rested = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 random{seed};
        auto fast = makeEngine();
        auto reference = makeEngine();
        reference->useReferencePath(true);
        std::mt19937 kitDraw{seed * 7919};
        drawKit(*fast, kitDraw);
        kitDraw.seed(seed * 7919);
        drawKit(*reference, kitDraw);
        Frame a{}, b{};
        int64_t nextHit = 0;
        for (int64_t t = 0; t < ticks;) {
            if (t == nextHit) {
                const auto c = static_cast<int32_t>(random() % numChannels);
                const auto velocity = static_cast<int32_t>(1 + random() % 127);
                fast->trigger(c, velocity);
                reference->trigger(c, velocity);
                nextHit = t + 120'000 + static_cast<int64_t>(random() % 80'000); // tails take seconds to end exactly
            }
            // Rests end at the next hit at the latest, as a processor's end at its next event.
            const auto request = static_cast<int32_t>(std::min<int64_t>(1 + random() % 700, nextHit - t));
            const int32_t skipped = fast->restTicks(request);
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
    // The rest must really be taken between the hits, or this compares nothing.
    EXPECT_GT(rested, ticks / 2) << "the engines hardly rested";
}
