/*
 * Follows a hit from the incoming note or trigger to the moment it starts. `noteOn` and `trigger`
 * check their input, queue an event and count it at once; the next tick empties the queue, starts
 * the hits, opens their echoes and applies pitch offsets and choking. The tests therefore look at
 * the pending queue before a tick, and at echoes, voices and stage counters after it. Small
 * helpers copy the engine's queues into plain values that can be compared.
 */
#include "EngineTestSupport.h"

#include "engine/EngineTables.h"
#include "engine/VelocityCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Holds just the event fields that the tests compare; the defaulted equality lets whole vectors be
// checked in one expectation.
struct Queued {
    int32_t channel, velocity, pitchOffset;
    bool operator==(const Queued&) const = default;
};

// Keeps the queue's order, so comparisons also check the order in which hits will play. It must be
// called before the tick that empties the queue.
std::vector<Queued> queued(const DrumEngine& engine)
{
    std::vector<Queued> q;
    for (const TriggerEvent& e : engine.pendingTriggers())
        q.push_back({e.channel, e.velocity, e.pitchOffset});
    return q;
}

// Channels with at least one open echo.
std::vector<int32_t> channelsWithEchoes(const DrumEngine& engine)
{
    std::vector<int32_t> channels;
    for (int32_t c = 0; c < numChannels; ++c)
        for (const EchoEntry& e : engine.echoQueue().queued())
            if (e.channel == c) {
                channels.push_back(c);
                // Stops after the first match, so a channel with several open echoes is listed
                // once. With the outer loop this gives a sorted list without duplicates.
                break;
            }
    return channels;
}

struct MappingCase {
    std::string name;
    // 0 turns the filter off: the case for channel 5 plays a note that arrives on MIDI channel 7.
    int32_t globalChannel;             // engine MIDI channel filter
    std::vector<int32_t> chromatic;    // channels set chromatic
    int32_t chromaticMidiChannel;      // their chromatic MIDI channel
    // Channels not named here keep their default notes, such as 36 for channel 0 and 41 for
    // channel 5.
    std::vector<std::pair<int32_t, int32_t>> notes; // (channel, note) overrides
    int32_t note, velocity, midiChannel;
    std::vector<Queued> expected;
};

} // namespace

TEST(NoteMapping, CaseTable)
{
    // Chromatic play offsets the pitch by two units per semitone from note 60: note 38 gives (38 -
    // 60) * 2 = -44 and note 127 gives 134. Note-mapped hits have offset 0.
    const std::vector<MappingCase> cases = {
        {"default note of channel 0", 0, {}, 1, {}, 36, 100, 1, {{0, 100, 0}}},
        {"default note of channel 5", 0, {}, 1, {}, 41, 100, 7, {{5, 100, 0}}},
        {"unmapped note", 0, {}, 1, {}, 50, 100, 1, {}},
        {"velocity 0 is no note-off and plays nothing", 0, {}, 1, {}, 36, 0, 1, {}},
        {"negative velocity", 0, {}, 1, {}, 36, -3, 1, {}},
        {"note above 127", 0, {}, 1, {}, 128, 100, 1, {}},
        {"negative note", 0, {}, 1, {}, -1, 100, 1, {}},
        {"velocity above 127 is 127", 0, {}, 1, {}, 36, 300, 1, {{0, 127, 0}}},
        {"global filter rejects another channel", 10, {}, 1, {}, 36, 100, 1, {}},
        {"global filter passes its channel", 10, {}, 1, {}, 36, 100, 10, {{0, 100, 0}}},
        {"two channels on one note play in channel order", 0, {}, 1, {{3, 36}}, 36, 90, 1, {{0, 90, 0}, {3, 90, 0}}},
        {"chromatic channel ignores its own note elsewhere", 0, {2}, 10, {}, 38, 100, 1, {}},
        {"chromatic channel plays any note on its MIDI channel", 0, {2}, 10, {}, 38, 100, 10, {{2, 100, -44}}},
        {"chromatic play silences note-mapped channels", 0, {2}, 10, {{0, 60}}, 60, 100, 10, {{2, 100, 0}}},
        {"global filter does not apply to chromatic play", 5, {1}, 10, {}, 72, 100, 10, {{1, 100, 24}}},
        {"note-mapped play on another channel still filtered", 5, {1}, 10, {}, 36, 100, 6, {}},
        {"chromatic note 0", 0, {4}, 3, {}, 0, 100, 3, {{4, 100, -120}}},
        {"chromatic note 127", 0, {4}, 3, {}, 127, 100, 3, {{4, 100, 134}}},
        {"several chromatic channels", 0, {1, 3}, 2, {}, 60, 64, 2, {{1, 64, 0}, {3, 64, 0}}},
    };
    for (const MappingCase& k : cases) {
        auto engine = makeEngine();
        engine->setMidiChannel(k.globalChannel);
        for (int32_t c : k.chromatic) {
            engine->setChromatic(c, true);
            engine->setChromaticChannel(c, k.chromaticMidiChannel);
        }
        for (auto [c, note] : k.notes)
            engine->setMidiNote(c, note);
        engine->noteOn(k.note, k.velocity, k.midiChannel);
        EXPECT_EQ(queued(*engine), k.expected) << k.name;
        // Goes through all channels, not just the expected ones, so a rejected note that was still
        // counted would show up.
        for (int32_t c = 0; c < numChannels; ++c) {
            int32_t count = 0;
            for (const Queued& q : k.expected)
                count += q.channel == c ? 1 : 0;
            EXPECT_EQ(engine->hitCounts[static_cast<size_t>(c)].load(), count) << k.name << " channel " << c;
        }
    }
}

TEST(NoteMapping, PitchOffsetFollowsTheLatestHitOfTheChannel)
{
    auto engine = makeEngine();
    engine->setChromatic(0, true);
    engine->setChromaticChannel(0, 1);
    // Seven semitones above note 60, so the offset is 14. It reaches the channel and its voice on
    // the next tick, not when the note arrives.
    engine->noteOn(67, 100, 1);
    tickOnce(*engine);
    EXPECT_EQ(engine->pitchOffset(0), 14);
    EXPECT_EQ(engine->toneVoice(0).pitchOffset, 14);
    engine->trigger(0, 100); // a trigger plays the channel's own pitch
    tickOnce(*engine);
    EXPECT_EQ(engine->pitchOffset(0), 0);
    EXPECT_EQ(engine->toneVoice(0).pitchOffset, 0);
}

TEST(Triggers, ValidationAndClamping)
{
    auto engine = makeEngine();
    // 6 is one past the last channel. Bad channels and velocities below 1 are dropped, while a
    // velocity that is too high is lowered to 127 and still plays.
    engine->trigger(6, 100);
    engine->trigger(-1, 100);
    engine->trigger(2, 0);
    engine->trigger(2, -5);
    EXPECT_TRUE(queued(*engine).empty());
    engine->trigger(2, 1000);
    engine->trigger(5, 1);
    EXPECT_EQ(queued(*engine), (std::vector<Queued>{{2, 127, 0}, {5, 1, 0}}));
    tickOnce(*engine);
    EXPECT_TRUE(queued(*engine).empty());
    EXPECT_EQ(engine->hitCounts[2].load(), 1);
}

TEST(Triggers, The257thTriggerBeforeATickIsDroppedAndNotCounted)
{
    auto engine = makeEngine();
    // The two channels take turns, so the first 256 triggers give each of them 128, and the one
    // left over, with i = 256, goes to channel 0.
    for (int i = 0; i < 257; ++i)
        engine->trigger(i % 2 == 0 ? 0 : 1, 100);
    EXPECT_EQ(engine->pendingTriggers().size(), 256u);
    EXPECT_EQ(engine->hitCounts[0].load(), 128); // the 257th was for channel 0
    EXPECT_EQ(engine->hitCounts[1].load(), 128);
    tickOnce(*engine);
    EXPECT_EQ(engine->echoQueue().queued().size(), 256u); // every taken trigger started a hit
    // The tick has emptied the queue, so a new trigger is taken and counted again.
    engine->trigger(0, 100);
    EXPECT_EQ(engine->hitCounts[0].load(), 129);
}

TEST(Triggers, AHitRestartsTheChannelsStageScheduleWithoutCarry)
{
    // Setting the bit instead of adding 8 is what avoids a carry: 15 becomes 8, not 16, and ends
    // at 9, while 23 becomes 24 and ends at 25. The hit moves the counter to the middle of its
    // block of eight and leaves the higher bits alone.
    struct Case { int ticksBefore; uint16_t expected; };
    // (counter & 0xFFF8) | 8, then the tick's own increment.
    for (const Case& k : {Case{0, 9}, Case{5, 9}, Case{15, 9}, Case{23, 25}, Case{0x1237, 0x1239}}) {
        auto engine = makeEngine();
        tickMany(*engine, k.ticksBefore);
        engine->trigger(3, 100);
        tickOnce(*engine);
        EXPECT_EQ(engine->stageCounter(3), k.expected) << k.ticksBefore;
        // A channel that was not hit keeps counting one per tick.
        EXPECT_EQ(engine->stageCounter(2), static_cast<uint16_t>(k.ticksBefore + 1));
    }
}

TEST(VelocityCurves, LevelsOfTheSixCurves)
{
    const auto& t = engineTables().velocityCurves;
    // Curve 0 uses no table: the level is the velocity times 256, and 127 * 256 is 32512.
    EXPECT_EQ(velocityLevel(0, 127), 32512);
    EXPECT_EQ(velocityLevel(0, 1), 256);
    for (int32_t curve = 1; curve <= 5; ++curve) {
        const size_t base = static_cast<size_t>((curve - 1) * 33);
        EXPECT_EQ(velocityLevel(curve, 127), t[base + 32]) << curve;
        // Table points lie four velocities apart, so 124 falls on point 31 and 8 on point 2, while
        // 127 has to give the level of the last point, 32.
        EXPECT_EQ(velocityLevel(curve, 124), t[base + 31]) << curve;
        EXPECT_EQ(velocityLevel(curve, 8), t[base + 2]) << curve;
        // A quarter of the way from point 2 to point 3, rounded down.
        EXPECT_EQ(velocityLevel(curve, 9), t[base + 2] + (t[base + 3] - t[base + 2]) / 4) << curve;
    }
    // Curve 4 is 0.3 + 0.7x: velocity 4 is point 1, 0.3 + 0.7/31 of full scale.
    EXPECT_EQ(velocityLevel(4, 4), static_cast<int32_t>(std::nearbyint(32768 * (0.3 + 0.7 / 31))));
}

TEST(VelocityCurves, TheChannelsCurveSetsTheHitLevel)
{
    auto engine = makeEngine();
    engine->setParam(1, param::echo_feedback, 21); // counted echo keeps the hit level
    engine->setVelocityCurve(1, 4);
    engine->trigger(1, 127);
    tickOnce(*engine);
    ASSERT_EQ(engine->echoQueue().queued().size(), 1u);
    // Curve 4 starts at 3 * 33 = 99, and velocity 127 reads its point 32, which is entry 131.
    EXPECT_EQ(engine->echoQueue().queued()[0].level, engineTables().velocityCurves[3 * 33 + 32]);
}

namespace {

// Opens an echo on every channel, then hits `channel` at `velocity`.
std::vector<int32_t> echoesLeftAfterHit(const std::vector<int32_t>& members, int32_t channel, int32_t velocity)
{
    auto engine = makeEngine();
    for (int32_t c : members)
        engine->setParam(c, param::mute_group, 1);
    for (int32_t c = 0; c < numChannels; ++c)
        engine->trigger(c, 10); // soft hits never choke
    // The opening hits need a tick of their own, so that their echoes are already open when the
    // hit under test arrives.
    tickOnce(*engine);
    engine->trigger(channel, velocity);
    tickOnce(*engine);
    return channelsWithEchoes(*engine);
}

} // namespace

TEST(MuteGroup, ChokeCases)
{
    const std::vector<int32_t> all{0, 1, 2, 3, 4, 5};
    // Velocity 17 is the lowest that chokes. Members 0 and 4 lose their echoes, the struck member
    // 1 has its own, and 2, 3 and 5 are outside the group; at 16 nothing is cleared.
    EXPECT_EQ(echoesLeftAfterHit({0, 1, 4}, 1, 17), (std::vector<int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(echoesLeftAfterHit({0, 1, 4}, 1, 16), all);
    EXPECT_EQ(echoesLeftAfterHit({0, 1, 4}, 2, 127), all); // a non-member chokes nothing
    // A lone member clears every other channel's echoes (the sounds ring on).
    EXPECT_EQ(echoesLeftAfterHit({3}, 3, 100), (std::vector<int32_t>{3}));
    EXPECT_EQ(echoesLeftAfterHit({3}, 3, 16), all);
}
