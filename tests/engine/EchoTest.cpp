#include "EngineTestSupport.h"

#include "engine/EchoQueue.h"
#include "engine/EchoTiming.h"
#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace {

constexpr uint64_t oneTick = uint64_t{1} << 32;

struct Heard {
    int64_t tick;
    EchoRepeat repeat;
};

// Ticks the engine, recording the tick (sample clock of its control step) of every
// repeat it starts.
std::vector<Heard> listen(DrumEngine& engine, int64_t ticks)
{
    std::vector<Heard> heard;
    for (int64_t i = 0; i < ticks; ++i) {
        tickOnce(engine);
        for (const EchoRepeat& r : engine.dueEchoes())
            heard.push_back({engine.sampleClock() - 1, r});
    }
    return heard;
}

// Hits `channel` at velocity 127 in the next tick and returns that tick.
int64_t hit(DrumEngine& engine, int32_t channel)
{
    const int64_t at = engine.sampleClock();
    engine.trigger(channel, 127);
    tickOnce(engine);
    return at;
}

} // namespace

TEST(EchoTiming, TempoSteps)
{
    struct Case { int32_t step, bpm; };
    for (const Case& k : {Case{0, 30}, Case{90, 120}, Case{470, 500}, Case{471, 502}, Case{520, 600},
                          Case{521, 605}, Case{540, 700}, Case{541, 710}, Case{570, 1000}, Case{-4, 30},
                          Case{9999, 1000}})
        EXPECT_EQ(echoTempoForStep(k.step), k.bpm) << k.step;
}

TEST(EchoTiming, Periods)
{
    EchoClock clock; // sync on, division "1/4", kit step 90, no host tempo
    EXPECT_EQ(echoPeriod(clock), 81788928000000u); // 19042.96875 ticks at 120 bpm
    clock.division = 0;                            // "1/2": two beats
    EXPECT_EQ(echoPeriod(clock), 2 * 81788928000000u);

    clock.hostTempo = 60.0;
    clock.hostTempoValid = true;
    EXPECT_EQ(echoPeriod(clock), 4 * 81788928000000u);

    // Without sync neither the host tempo nor the division counts.
    clock.sync = false;
    clock.tempoStep = 210; // 240 bpm
    EXPECT_EQ(echoPeriod(clock), 81788928000000u / 2);

    // "1/16 T" at 120 bpm: 1/6 beat, 3173.828125 ticks.
    EchoClock triplet;
    triplet.division = 9;
    EXPECT_EQ(echoPeriod(triplet), static_cast<uint64_t>(3173.828125 * 4294967296.0));
}

TEST(EchoTiming, ExtremeHostTempos)
{
    EchoClock clock;
    clock.hostTempoValid = true;
    // So slow that the period overflows: clamped to the longest period that still
    // orders against the wrapping clock, so the echo waits instead of firing at once.
    clock.hostTempo = 1e-300;
    EXPECT_EQ(echoPeriod(clock), static_cast<uint64_t>(INT64_MAX));
    EXPECT_FALSE(isDue(1000 + echoPeriod(clock), 1000));
    clock.hostTempo = 1e300;
    EXPECT_EQ(echoPeriod(clock), 0u);
}

TEST(EchoQueue, DueTimesCompareAcrossTheClockWrap)
{
    const uint64_t beforeWrap = ~uint64_t{0} - 5 * oneTick + 1; // five ticks before the wrap
    const uint64_t afterWrap = beforeWrap + 10 * oneTick;       // wrapped past zero
    EXPECT_TRUE(isDue(beforeWrap, afterWrap));
    EXPECT_FALSE(isDue(afterWrap, beforeWrap));
    EXPECT_TRUE(isDue(afterWrap, afterWrap));

    EchoQueue q;
    q.push({1, 30000, 2, 0, afterWrap});
    EXPECT_FALSE(q.isDue(beforeWrap, 1));
    EXPECT_TRUE(q.isDue(afterWrap, 1));
    EXPECT_FALSE(q.isDue(afterWrap, 0));

    EchoChannelSettings settings;
    settings.feedback[1] = 22;
    settings.amount[1] = 20;
    std::vector<EchoRepeat> repeats;
    repeats.reserve(EchoQueue::capacity);
    q.advance(beforeWrap, settings, EchoClock{}, repeats);
    EXPECT_TRUE(repeats.empty());
    q.advance(afterWrap, settings, EchoClock{}, repeats);
    ASSERT_EQ(repeats.size(), 1u);
    ASSERT_EQ(q.queued().size(), 1u);
    EXPECT_EQ(q.queued()[0].due, afterWrap + echoPeriod(EchoClock{}));
}

TEST(EchoQueue, The257thEntryPushesTheOldestOut)
{
    EchoQueue q;
    for (int32_t i = 0; i < 257; ++i)
        q.push({i % numChannels, 1000 + i, -1, 0, 0});
    ASSERT_EQ(q.queued().size(), 256u);
    EXPECT_EQ(q.queued().front().level, 1001);
    EXPECT_EQ(q.queued().back().level, 1256);
    q.removeChannel(0);
    for (const EchoEntry& e : q.queued())
        EXPECT_NE(e.channel, 0);
    EXPECT_EQ(q.queued().front().level, 1001); // the others keep their order
}

TEST(Echo, CountedRepeatsComeAtTheExactPeriodWithTheFractionCarried)
{
    struct Case { int32_t feedback; size_t repeats; };
    for (const Case& k : {Case{21, 1}, Case{25, 5}, Case{29, 9}}) {
        auto engine = makeEngine();
        engine->setEchoDivision(3); // "1/4 T" at 120 bpm: 12695.3125 = 203125/16 ticks
        engine->setParam(0, param::echo_feedback, k.feedback);
        engine->setParam(0, param::echo_amount, 20);
        tickMany(*engine, 3);
        const int64_t start = hit(*engine, 0);
        const std::vector<Heard> heard = listen(*engine, 10 * 12696 + 10);
        ASSERT_EQ(heard.size(), k.repeats) << k.feedback;
        for (size_t i = 0; i < heard.size(); ++i) {
            const int64_t n = static_cast<int64_t>(i) + 1;
            EXPECT_EQ(heard[i].tick, start + (n * 203125 + 15) / 16) << "repeat " << n;
            EXPECT_EQ(heard[i].repeat.level, heard[0].repeat.level); // counted repeats keep their level
            EXPECT_EQ(heard[i].repeat.channel, 0);
        }
        EXPECT_FALSE(engine->echoesPending());
    }
}

TEST(Echo, DecayingRepeatsFallByTheFeedbackGainUntilBelow520)
{
    auto engine = makeEngine();
    engine->setEchoDivision(10); // "1/32": 2380.37 ticks
    engine->setParam(2, param::echo_feedback, 20);
    engine->setParam(2, param::echo_amount, 20);
    hit(*engine, 2);
    const std::vector<Heard> heard = listen(*engine, 70000);
    const int32_t g = engineTables().echoFeedbackGain[20];
    int32_t level = fmul(32512, g); // the hit's level through the feedback gain
    ASSERT_FALSE(heard.empty());
    for (const Heard& h : heard) {
        EXPECT_EQ(h.repeat.level, rnd(int64_t{level} * 32767 * 2));
        level = (level * g) >> 15;
    }
    EXPECT_LT(level, 520);
    EXPECT_FALSE(engine->echoesPending());
}

TEST(Echo, SilentEchoesStillRunTheirCourse)
{
    {
        // Feedback 0: the entry opens at level 0 and ends at its due time without a sound.
        auto engine = makeEngine();
        hit(*engine, 1);
        ASSERT_EQ(engine->echoQueue().queued().size(), 1u);
        EXPECT_EQ(engine->echoQueue().queued()[0].level, 0);
        EXPECT_TRUE(listen(*engine, 19044).empty());
        EXPECT_FALSE(engine->echoesPending());
    }
    {
        // Amount 0: counted repeats make no sound but count down.
        auto engine = makeEngine();
        engine->setParam(1, param::echo_feedback, 23);
        hit(*engine, 1);
        EXPECT_TRUE(listen(*engine, 19043).empty());
        ASSERT_EQ(engine->echoQueue().queued().size(), 1u);
        EXPECT_EQ(engine->echoQueue().queued()[0].repeats, 2);
        listen(*engine, 2 * 19043 + 5);
        EXPECT_FALSE(engine->echoesPending());
    }
    {
        // Velocity 1 on the linear curve: level 256 is below 520 and never repeats.
        auto engine = makeEngine();
        engine->setParam(1, param::echo_feedback, 25);
        engine->setParam(1, param::echo_amount, 20);
        engine->trigger(1, 1);
        EXPECT_TRUE(listen(*engine, 19045).empty());
        EXPECT_FALSE(engine->echoesPending());
    }
}

TEST(Echo, FeedbackCrossing20ClearsTheChannelsEchoes)
{
    struct Case { int32_t from, to; bool cleared; };
    const Case cases[] = {
        {5, 25, true}, {5, 10, false}, {25, 29, false}, {25, 20, true}, {21, 20, true},
        {25, -5, true},  // clamps to 0
        {25, 100, false}, // clamps to 29
        {0, 20, false},
    };
    for (const Case& k : cases) {
        auto engine = makeEngine();
        engine->setParam(0, param::echo_feedback, k.from);
        engine->setParam(3, param::echo_feedback, k.from);
        hit(*engine, 0);
        hit(*engine, 3);
        engine->setParam(0, param::echo_feedback, k.to);
        const auto& q = engine->echoQueue().queued();
        ASSERT_FALSE(q.empty());
        EXPECT_EQ(q.front().channel == 0, !k.cleared) << k.from << " -> " << k.to;
        EXPECT_EQ(q.back().channel, 3); // other channels keep theirs
    }
}

TEST(Echo, RepeatsReadTheChannelAsItIsWhenTheyFallDue)
{
    auto engine = makeEngine();
    engine->setParam(4, param::echo_feedback, 22);
    engine->setParam(4, param::echo_amount, 20);
    engine->setChromatic(4, true);
    engine->setChromaticChannel(4, 16);
    engine->noteOn(72, 127, 16);
    tickOnce(*engine);
    engine->trigger(0, 50); // another channel's hit does not disturb the repeats
    engine->setParam(4, param::echo_amount, 10);
    engine->setParam(4, param::tone_decay, 40);
    engine->trigger(4, 0); // ignored
    std::vector<Heard> heard = listen(*engine, 19044);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].repeat.pitchOffset, 24); // the hit's pitch offset is handed on
    EXPECT_EQ(heard[0].repeat.level, rnd(int64_t{32512} * 10 * 1638 * 2));
    EXPECT_EQ(engine->toneVoice(4).setup().decay, 40); // the repeat set the channel up anew
    EXPECT_EQ(engine->toneVoice(4).pitchOffset, 24);
    // The repeat restarted the stage schedule in its tick.
    const int64_t ticksSince = engine->sampleClock() - 1 - heard[0].tick;
    EXPECT_EQ((engine->stageCounter(4) - ticksSince) & 0xF, 9);

    engine->setParam(4, param::echo_amount, 0);
    heard = listen(*engine, 19044);
    EXPECT_TRUE(heard.empty()); // silent, but counted down
    EXPECT_FALSE(engine->echoesPending());
}

TEST(Echo, TempoChangesTakeEffectFromTheNextRepeat)
{
    auto engine = makeEngine();
    engine->setParam(0, param::echo_feedback, 23);
    engine->setParam(0, param::echo_amount, 20);
    engine->setHostTempo(120.0, true);
    const int64_t start = hit(*engine, 0);
    listen(*engine, 100);
    engine->setHostTempo(240.0, true); // the first repeat keeps its due time
    const std::vector<Heard> heard = listen(*engine, 40000);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].tick, start + 19043); // 19042.96875
    EXPECT_EQ(heard[1].tick, start + 28565); // + 9521.484375 = 28564.453125
    EXPECT_EQ(heard[2].tick, start + 38086); // + 9521.484375 = 38085.9375
}

TEST(Echo, HostTempoExtremesNeitherStallNorFlood)
{
    {
        auto engine = makeEngine();
        engine->setParam(0, param::echo_feedback, 29);
        engine->setParam(0, param::echo_amount, 20);
        engine->setHostTempo(1e300, true); // period 0: one repeat per tick
        hit(*engine, 0);
        EXPECT_EQ(listen(*engine, 20).size(), 8u); // the first came in the hit's own tick
        EXPECT_FALSE(engine->echoesPending());
    }
    {
        auto engine = makeEngine();
        engine->setParam(0, param::echo_feedback, 29);
        engine->setParam(0, param::echo_amount, 20);
        engine->setHostTempo(1e-300, true);
        hit(*engine, 0);
        EXPECT_TRUE(listen(*engine, 1000).empty());
        EXPECT_TRUE(engine->echoesPending());
    }
}
