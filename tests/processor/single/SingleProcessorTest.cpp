/*
 * Checks the edition with a single channel, whose processor keeps the six-channel interface: calls
 * for channels 1 to 5 are still possible but must have no effect. The tests cover parameters and
 * buses, notes, silence, saved state, sounds and kits. Several set channel 0 beside the others and
 * expect only channel 0 to change. For the state tests the saved XML is altered and loaded again,
 * to show how absent, extra or foreign content is treated.
 */
#include "ProcessorFixture.h"

using SingleEdition = ProcessorFixture;

TEST_F(SingleEdition, ThirtySevenPlainParametersAndOneBus)
{
    const auto& params = processor->getParameters();
    ASSERT_EQ(params.size(), 37);
    auto id = [&params](int i) { return dynamic_cast<juce::RangedAudioParameter*>(params[i])->getParameterID(); };
    EXPECT_EQ(id(0), "master_level");
    EXPECT_EQ(id(1), "echo_sync");
    // Four entries come before the sound parameters, whose ids and names carry no channel number
    // here.
    EXPECT_EQ(id(4), "tone_pitch");
    EXPECT_EQ(params[4]->getName(100), "Tone Pitch");
    for (int i = 0; i < params.size(); ++i) {
        EXPECT_NE(id(i), "noise_independent");
        EXPECT_FALSE(id(i).endsWith("mute") || id(i).endsWith("solo")) << id(i);
    }
    EXPECT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getName(), "Zarvo Drums Single");
}

TEST_F(SingleEdition, EveryNotePlaysTheOneChannel)
{
    // Note 90 is not the channel's default note, 36, and must hit it all the same.
    process(512, noteOn(90, 100, 0, 7));
    process(2048);
    EXPECT_EQ(processor->hitCounters[0].load(), 1);
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(processor->hitCounters[static_cast<size_t>(c)].load(), 0);

    // Chromatic: the note keeps its pitch whatever MIDI channel it came on.
    processor->setChannelSetting(ChannelSetting::chromatic, 0, 1);
    process(64);
    process(512, noteOn(72, 100, 0, 12));
    process(2048);
    EXPECT_EQ(processor->hitCounters[0].load(), 2);
    // The engine's own count is read too, to show that the note did not reach a second channel
    // there.
    EXPECT_EQ(processor->getEngineHolder().hitCount(1), 0);
}

TEST_F(SingleEdition, OtherChannelsStaySilentAfterPrepareAndStateLoads)
{
    // Twice, so that the second round saves, loads and prepares a processor that has been through
    // all of it before.
    for (int round = 0; round < 2; ++round) {
        juce::MemoryBlock state;
        processor->getStateInformation(state);
        processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        processor->prepareToPlay(44100.0, 512);
        // The cast reaches the engine's trigger directly, past the processor's own handling of
        // channels. The silence must therefore come from what the engine holds for channels 1 to
        // 5.
        auto& engine = const_cast<zarvo::EngineHolder&>(processor->getEngineHolder());
        for (int c = 1; c < 6; ++c)
            engine.trigger(c, 127);
        float peak = 0.0f;
        for (int i = 0; i < 10; ++i) {
            process(512);
            peak = std::max(peak, peakOf(0));
        }
        // Exactly zero: even a very quiet sound from another channel fails.
        EXPECT_EQ(peak, 0.0f) << "round " << round;
    }
}

TEST_F(SingleEdition, StateHasOneChannelWithoutOutput)
{
    processor->setChannelName(0, "Snare");
    processor->setChannelName(3, "ignored");
    EXPECT_EQ(processor->getChannelName(3), "");
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("ZarvoDrumsSingle"));
    auto* setup = xml->getChildByName("SETUP");
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->getNumChildElements(), 1);
    auto* channel = setup->getChildElement(0);
    // The index in the XML counts from 1, the channels in the code from 0.
    EXPECT_EQ(channel->getIntAttribute("index"), 1);
    EXPECT_FALSE(channel->hasAttribute("output"));
    EXPECT_EQ(channel->getStringAttribute("name"), "Snare");

    // Defaults on reading: midiNote 36; a second channel is ignored.
    channel->removeAttribute("midiNote");
    // Offers the reader a second channel, whose name must not replace that of channel 0.
    auto* second = setup->createNewChildElement("CHANNEL");
    second->setAttribute("index", 2);
    second->setAttribute("name", "Other");
    // With 70 set beforehand, reading 36 afterwards shows that a missing attribute gives the
    // default and does not leave the old value in place.
    processor->setChannelSetting(ChannelSetting::midiNote, 0, 70);
    juce::AudioProcessor::copyXmlToBinary(*xml, state);
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 0), 36);
    EXPECT_EQ(processor->getChannelName(0), "Snare");
}

TEST_F(SingleEdition, LoadingASoundMarksItLoaded)
{
    zarvo::ChannelParams sound;
    sound[zarvo::param::tone_pitch] = 80;
    processor->applySound(0, sound, 2, true, juce::String("Clap"));
    // applySound must bring the loaded kit up to date, so that it equals a fresh capture.
    EXPECT_EQ(processor->getLoadedKit(), processor->captureKit());
    EXPECT_EQ(processor->getLoadedKit().channels[0][zarvo::param::tone_pitch], 80);
    processor->applySound(1, sound, 2, true); // ignored
    // The call offered curve 2 for channel 1; the 0 shows that it was not taken.
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::velocityCurve, 1), 0);
}

TEST_F(SingleEdition, KitsAndRequestsReachChannelOneOnly)
{
    processor->setChannelName(0, "Old");
    Kit kit;
    kit.name = "SET";
    kit.echoTempo = 200;
    // Each channel gets its own pitch, 10 to 15, and its own name, so a value that lands in the
    // wrong channel shows.
    for (size_t c = 0; c < 6; ++c) {
        kit.channels[c][zarvo::param::tone_pitch] = static_cast<int32_t>(10 + c);
        kit.velocityCurve[c] = 9; // out of range: clamped
        kit.channelNames[c] = "Name " + juce::String(static_cast<int>(c));
    }
    processor->applyKit(kit);

    const auto captured = processor->captureKit();
    EXPECT_EQ(captured.name, "SET");
    EXPECT_EQ(captured.echoTempo, 200);
    EXPECT_EQ(captured.channels[0][zarvo::param::tone_pitch], 10);
    // 9 is clamped to 5, the top of the range.
    EXPECT_EQ(captured.velocityCurve[0], 5);
    EXPECT_EQ(captured.channelNames[0], "Name 0");
    const Kit defaults;
    for (size_t c = 1; c < 6; ++c) {
        EXPECT_EQ(captured.channels[c], defaults.channels[c]) << c;
        EXPECT_EQ(captured.velocityCurve[c], 0) << c;
        EXPECT_EQ(processor->getChannelName(static_cast<int>(c)), "") << c;
    }
    // The loaded kit is what the processor really took, clamped and cut down to one channel, not
    // the kit that was passed in.
    EXPECT_EQ(processor->getLoadedKit(), captured);

    // Trigger requests for other channels are dropped; channel 0's plays.
    for (int c = 1; c < 6; ++c)
        processor->requestTrigger(c);
    // Runs before channel 0 is requested, so a request wrongly turned into one for channel 0 would
    // show up as a hit.
    process(2048);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(processor->hitCounters[static_cast<size_t>(c)].load(), 0) << c;
    processor->requestTrigger(0);
    process(2048);
    EXPECT_EQ(processor->hitCounters[0].load(), 1);
    EXPECT_EQ(processor->takeChannelPeak(3), 0.0f);
}

TEST_F(SingleEdition, AFullEditionStateIsRefused)
{
    processor->setChannelName(0, "Snare");
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    // The root tag decides whether a state is accepted. The changed name on the next line would
    // give away a load that went through.
    xml->setTagName("ZarvoDrums");
    xml->getChildByName("SETUP")->getChildElement(0)->setAttribute("name", "Other");
    juce::AudioProcessor::copyXmlToBinary(*xml, state);
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(processor->getChannelName(0), "Snare");
}
