/*
 * Checks what the engine's setters store by reading the values back, without running a tick. Tests
 * start from a fresh engine, so the defaults pinned in the first one are the baseline for the
 * others. Bad arguments are handled in different ways: numeric settings move to the nearest limit,
 * an output number out of range falls back to 0, and calls for a channel or bus that does not
 * exist change nothing. A bad host tempo leaves the stored number alone but clears its valid flag.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace zarvo;
using namespace zarvo::test;

TEST(DrumEngineSetters, DefaultsAfterConstruction)
{
    auto engine = makeEngine();
    EXPECT_FALSE(engine->isTimedControl());
    EXPECT_EQ(engine->masterLevel(), 127);
    EXPECT_EQ(engine->echoTempo(), 90);
    EXPECT_EQ(engine->echoDivision(), 2);
    EXPECT_EQ(engine->midiChannel(), 0);
    EXPECT_EQ(engine->hostTempo(), 120.0);
    // The 120 above is a default and not a tempo from the host; this flag tells the two apart.
    EXPECT_FALSE(engine->hostTempoValid());
    EXPECT_TRUE(engine->echoSync);
    EXPECT_FALSE(engine->noiseIndependent);
    EXPECT_FALSE(engine->echoesPending());
    for (int32_t b = 0; b < numBuses; ++b)
        EXPECT_TRUE(engine->busEnabled(b));
    for (int32_t c = 0; c < numChannels; ++c) {
        // Notes run from 36 to 41 and chromatic channels from 1 to 6, so no two channels share
        // either by default.
        EXPECT_EQ(engine->midiSetup(c).note, 36 + c);
        EXPECT_EQ(engine->midiSetup(c).chromaticChannel, c + 1);
        EXPECT_EQ(engine->midiSetup(c).velocityCurve, 0);
        EXPECT_FALSE(engine->midiSetup(c).chromatic);
        EXPECT_EQ(engine->routing(c).output, 0);
        EXPECT_EQ(engine->hitCounts[static_cast<size_t>(c)].load(), 0);
        EXPECT_EQ(engine->mixer().targetLeft[static_cast<size_t>(c)], 32762);
        EXPECT_EQ(engine->mixer().gainLeft[static_cast<size_t>(c)], 0); // ramps up from silence
    }
}

// Inputs lie outside the range, such as master level 128, which is stored as 127. Output is the
// exception: 6 is the last valid number and stays, while 7 and -1 both become 0, the main bus, and
// not the nearest limit.
TEST(DrumEngineSetters, EverySetterClamps)
{
    struct Case {
        std::string name;
        std::function<void(DrumEngine&, int32_t)> set;
        std::function<int32_t(const DrumEngine&)> get;
        int32_t input, stored;
    };
    const auto note = [](const DrumEngine& e) { return e.midiSetup(1).note; };
    const auto curve = [](const DrumEngine& e) { return e.midiSetup(1).velocityCurve; };
    const auto chromaticChannel = [](const DrumEngine& e) { return e.midiSetup(1).chromaticChannel; };
    const auto output = [](const DrumEngine& e) { return e.routing(1).output; };
    const std::vector<Case> cases = {
        {"master", [](DrumEngine& e, int32_t v) { e.setMasterLevel(v); }, [](const DrumEngine& e) { return e.masterLevel(); }, 128, 127},
        {"master", [](DrumEngine& e, int32_t v) { e.setMasterLevel(v); }, [](const DrumEngine& e) { return e.masterLevel(); }, -1, 0},
        {"tempo", [](DrumEngine& e, int32_t v) { e.setEchoTempo(v); }, [](const DrumEngine& e) { return e.echoTempo(); }, 571, 570},
        {"tempo", [](DrumEngine& e, int32_t v) { e.setEchoTempo(v); }, [](const DrumEngine& e) { return e.echoTempo(); }, -9, 0},
        {"division", [](DrumEngine& e, int32_t v) { e.setEchoDivision(v); }, [](const DrumEngine& e) { return e.echoDivision(); }, 11, 10},
        {"division", [](DrumEngine& e, int32_t v) { e.setEchoDivision(v); }, [](const DrumEngine& e) { return e.echoDivision(); }, -1, 0},
        {"midi channel", [](DrumEngine& e, int32_t v) { e.setMidiChannel(v); }, [](const DrumEngine& e) { return e.midiChannel(); }, 17, 16},
        {"midi channel", [](DrumEngine& e, int32_t v) { e.setMidiChannel(v); }, [](const DrumEngine& e) { return e.midiChannel(); }, -3, 0},
        {"note", [](DrumEngine& e, int32_t v) { e.setMidiNote(1, v); }, note, 128, 127},
        {"note", [](DrumEngine& e, int32_t v) { e.setMidiNote(1, v); }, note, -1, 0},
        {"curve", [](DrumEngine& e, int32_t v) { e.setVelocityCurve(1, v); }, curve, 6, 5},
        {"curve", [](DrumEngine& e, int32_t v) { e.setVelocityCurve(1, v); }, curve, -1, 0},
        {"chromatic channel", [](DrumEngine& e, int32_t v) { e.setChromaticChannel(1, v); }, chromaticChannel, 0, 1},
        {"chromatic channel", [](DrumEngine& e, int32_t v) { e.setChromaticChannel(1, v); }, chromaticChannel, 17, 16},
        {"output", [](DrumEngine& e, int32_t v) { e.setOutput(1, v); }, output, 6, 6},
        {"output", [](DrumEngine& e, int32_t v) { e.setOutput(1, v); }, output, 7, 0},
        {"output", [](DrumEngine& e, int32_t v) { e.setOutput(1, v); }, output, -1, 0},
    };
    for (const Case& k : cases) {
        auto engine = makeEngine();
        // Moves the output off its default of 0, so a stored 0 must come from the setter's
        // fallback; if 7 were ignored, 4 would remain.
        engine->setOutput(1, 4);
        k.set(*engine, k.input);
        EXPECT_EQ(k.get(*engine), k.stored) << k.name << " " << k.input;
    }
}

TEST(DrumEngineSetters, BusFlagsOnlyForAuxBuses)
{
    auto engine = makeEngine();
    // Bus 0 is the main bus and cannot be switched off, and 7 and -1 name no bus, so these three
    // calls must change nothing.
    engine->setBusEnabled(0, false);
    engine->setBusEnabled(7, false);
    engine->setBusEnabled(-1, false);
    for (int32_t b = 0; b < numBuses; ++b)
        EXPECT_TRUE(engine->busEnabled(b));
    engine->setBusEnabled(6, false);
    EXPECT_FALSE(engine->busEnabled(6));
    // A bus number past the end reads as disabled, although nothing switched it off.
    EXPECT_FALSE(engine->busEnabled(7));
}

TEST(DrumEngineSetters, HostTempo)
{
    auto engine = makeEngine();
    engine->setHostTempo(97.5, true);
    EXPECT_EQ(engine->hostTempo(), 97.5);
    EXPECT_TRUE(engine->hostTempoValid());
    // A tempo must be above zero. NaN compares false with everything, so a rejection written as
    // tempo <= 0 would let it through.
    for (double bad : {0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        engine->setHostTempo(bad, true);
        EXPECT_FALSE(engine->hostTempoValid()) << bad;
        EXPECT_EQ(engine->hostTempo(), 97.5) << bad; // the last good tempo stays stored
        // Makes the tempo valid again, so that the next bad value is seen to clear the flag
        // itself.
        engine->setHostTempo(97.5, true);
    }
    // With the flag false the number is not taken over: 140 is dropped and 97.5 stays.
    engine->setHostTempo(140.0, false);
    EXPECT_FALSE(engine->hostTempoValid());
    EXPECT_EQ(engine->hostTempo(), 97.5);
}

TEST(DrumEngineSetters, OutOfRangeChannelsAreIgnored)
{
    auto engine = makeEngine();
    // Channels run from 0 to 5, so these lie just below, just above and far outside the range.
    for (int32_t c : {-1, 6, 99}) {
        engine->setMute(c, true);
        engine->setSolo(c, true);
        engine->setOutput(c, 3);
        engine->setMidiNote(c, 60);
        engine->setVelocityCurve(c, 3);
        engine->setChromatic(c, true);
        engine->setChromaticChannel(c, 9);
        engine->trigger(c, 100);
    }
    EXPECT_TRUE(engine->pendingTriggers().empty());
    // The real channels are checked because an index that was clamped instead of rejected would
    // have changed one of them, such as channel 5 for 6.
    for (int32_t c = 0; c < numChannels; ++c) {
        const MidiSetup m = engine->midiSetup(c);
        const ChannelRouting r = engine->routing(c);
        EXPECT_EQ(m.note, 36 + c);
        EXPECT_EQ(m.velocityCurve, 0);
        EXPECT_FALSE(m.chromatic);
        EXPECT_EQ(m.chromaticChannel, c + 1);
        EXPECT_FALSE(r.mute);
        EXPECT_FALSE(r.solo);
        EXPECT_EQ(r.output, 0);
        EXPECT_FALSE(engine->mixer().muted[static_cast<size_t>(c)]);
    }
    // Views of a missing channel read as defaults.
    EXPECT_EQ(engine->pitchOffset(6), 0);
    EXPECT_EQ(engine->stageCounter(-1), 0);
    EXPECT_EQ(engine->routing(6).output, 0);
}
