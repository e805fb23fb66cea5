#include "processor/EngineHolder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using zarvo::EngineHolder;

namespace {

std::vector<int32_t> render(EngineHolder& holder, int ticks)
{
    std::vector<int32_t> samples;
    std::array<int32_t, zarvo::numOutputs> out {};
    for (int i = 0; i < ticks; ++i) {
        holder.tick(out);
        samples.insert(samples.end(), out.begin(), out.end());
    }
    return samples;
}

// Sets every remembered value away from its default.
void configure(EngineHolder& holder)
{
    holder.setParam(0, zarvo::param::tone_wave, 35);
    holder.setParam(1, zarvo::param::noise_filter_type, 4);
    holder.setParam(2, zarvo::param::echo_feedback, 25);
    holder.setParam(2, zarvo::param::echo_amount, 12);
    holder.setMute(3, true);
    holder.setSolo(4, false);
    holder.setOutput(1, 2);
    holder.setBusEnabled(2, false); // channel 1 falls back to the main bus
    holder.setMidiNote(0, 60);
    holder.setVelocityCurve(0, 3);
    holder.setChromatic(5, true);
    holder.setChromaticChannel(5, 9);
    holder.setMasterLevel(100);
    holder.setNoiseIndependent(true);
    holder.setEchoSync(false);
    holder.setEchoTempo(200);
    holder.setEchoDivision(4);
    holder.setHostTempo(133.0, true);
    holder.setMidiChannel(2);
}

} // namespace

TEST(EngineHolder, ARecreatedEngineSoundsTheSame)
{
    EngineHolder holder;
    configure(holder);
    auto play = [](EngineHolder& h) {
        h.noteOn(60, 110, 2);  // channel 0 by its learned note on MIDI channel 2
        h.trigger(1, 100);
        h.trigger(2, 90);
        h.noteOn(64, 100, 9);  // channel 5, chromatic on MIDI channel 9
        return render(h, 20000);
    };
    EngineHolder reference;
    configure(reference);
    const auto before = play(reference);
    holder.recreateEngine();
    EXPECT_EQ(play(holder), before);
    EXPECT_EQ(holder.hitCount(0), 1);
    EXPECT_EQ(holder.hitCount(5), 1);
}

TEST(EngineHolder, IgnoresWhatIsOutOfRange)
{
    EngineHolder holder;
    const auto silent = render(holder, 100);
    holder.setParam(6, zarvo::param::level, 0);
    holder.setParam(0, 34, 1);
    holder.setBusEnabled(0, false);
    holder.setBusEnabled(7, false);
    holder.trigger(0, 0);
    holder.trigger(6, 100);
    holder.noteOn(36, 0, 1);
    EXPECT_EQ(render(holder, 100), silent);
    EXPECT_EQ(holder.hitCount(0), 0);
    EXPECT_EQ(holder.hitCount(9), 0);
    EXPECT_FALSE(holder.hasPendingEvents());
}

TEST(EngineHolder, HostTempoIsForwardedOnlyWhenItChanges)
{
    EngineHolder holder;
    holder.setHostTempo(140.0, true);
    EXPECT_EQ(holder.getEngine().hostTempo(), 140.0);
    holder.getEngine().setHostTempo(90.0, true); // behind the holder's back
    holder.setHostTempo(140.0, true);            // unchanged pair: not forwarded
    EXPECT_EQ(holder.getEngine().hostTempo(), 90.0);
    // The engine keeps the last valid tempo when told there is none; the holder must
    // still pass the change of the valid flag on.
    holder.setHostTempo(140.0, false);
    EXPECT_FALSE(holder.getEngine().hostTempoValid());
    holder.setHostTempo(140.0, true);
    EXPECT_TRUE(holder.getEngine().hostTempoValid());
}
