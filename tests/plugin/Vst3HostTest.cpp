// Loads the built VST3 bundles through JUCE's own VST3 hosting, as a host would.
#include "Bundles.h"

#include <gtest/gtest.h>

namespace {

// Each TEST_P runs once per Bundle, so a count or name that differs between editions comes from
// GetParam() or is picked from its parameter count.
class Vst3Host : public ::testing::TestWithParam<Bundle> {
protected:
    // Fills the fixture's description as a side effect, so that member can be checked only after
    // this call.
    std::unique_ptr<juce::AudioPluginInstance> load(const Bundle& bundle) { return loadBundle(bundle.path, &description); }

    static int userParameterCount(juce::AudioPluginInstance& plugin)
    {
        int count = 0;
        for (auto* p : plugin.getParameters())
            if (p != plugin.getBypassParameter())
                ++count;
        return count;
    }

    // Renders blocks after a note-on and returns the peak of each output channel.
    static std::vector<float> playNote(juce::AudioPluginInstance& plugin, int note, int blocks = 16)
    {
        plugin.prepareToPlay(48000.0, 512);
        juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), 512);
        std::vector<float> peaks(static_cast<size_t>(buffer.getNumChannels()), 0.0f);
        for (int b = 0; b < blocks; ++b) {
            juce::MidiBuffer midi;
            // Only the first block carries the note, at sample 0. The other blocks get empty MIDI
            // and let the sound run on: 16 blocks of 512 samples are 8192 samples, about 171 ms at
            // 48 kHz.
            if (b == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(120)), 0);
            plugin.processBlock(buffer, midi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                peaks[static_cast<size_t>(c)] = std::max(peaks[static_cast<size_t>(c)], buffer.getMagnitude(c, 0, 512));
        }
        plugin.releaseResources();
        return peaks;
    }

    // Starts JUCE for the test. Plug-ins are locals of the test bodies, so they are gone before
    // this member shuts JUCE down.
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::PluginDescription description;
};

TEST_P(Vst3Host, LoadsAsADrumInstrument)
{
    const auto& bundle = GetParam();
    auto plugin = load(bundle);
    ASSERT_NE(plugin, nullptr) << "could not load " << bundle.path;
    EXPECT_EQ(description.name, bundle.name);
    EXPECT_TRUE(description.isInstrument);
    EXPECT_TRUE(description.category.contains("Drum")) << description.category;
    EXPECT_EQ(description.version, "0.9.0");
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_EQ(userParameterCount(*plugin), bundle.parameters);
    // Bus counts include disabled buses, unlike the channel total below, which covers enabled
    // ones.
    EXPECT_EQ(plugin->getBusCount(false), bundle.outputBuses);
    EXPECT_EQ(plugin->getBusCount(true), 0);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2); // aux buses start disabled
    EXPECT_EQ(plugin->getTailLengthSeconds(), 12.0);
}

TEST_P(Vst3Host, IntegerParametersAreDiscreteSteps)
{
    auto plugin = load(GetParam());
    ASSERT_NE(plugin, nullptr);
    for (auto* p : plugin->getParameters()) {
        if (p == plugin->getBypassParameter())
            continue;
        EXPECT_TRUE(p->isDiscrete()) << p->getName(100);
        EXPECT_GE(p->getNumSteps(), 2) << p->getName(100);
    }
    // Host parameters start with the globals: four in the 37-parameter edition, so the first
    // channel row is at index 4, and five in the other, so it is at 5, where names also carry the
    // channel number.
    auto* pitch = plugin->getParameters()[GetParam().parameters == 37 ? 4 : 5];
    EXPECT_EQ(pitch->getName(100), GetParam().parameters == 37 ? "Tone Pitch" : "1 Tone Pitch");
    EXPECT_EQ(pitch->getNumSteps(), 256);
}

TEST_P(Vst3Host, ANoteSoundsOnTheMainBusWithLatencyReported)
{
    auto plugin = load(GetParam());
    ASSERT_NE(plugin, nullptr);
    const auto peaks = playNote(*plugin, 36);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100); // the host hears of latency asynchronously
    EXPECT_GT(plugin->getLatencySamples(), 0);
    EXPECT_GT(std::max(peaks[0], peaks[1]), 0.001f);
}

TEST_P(Vst3Host, StateRoundTripThroughTheHost)
{
    auto plugin = load(GetParam());
    ASSERT_NE(plugin, nullptr);
    auto params = plugin->getParameters();
    // A two-step parameter gets 1/1 = 1.0 and a 256-step one gets 1/255, so each value lands on a
    // step.
    for (int i = 0; i < 8; ++i) // one step up from the bottom: a legal value of every parameter
        params[i]->setValueNotifyingHost(1.0f / static_cast<float>(params[i]->getNumSteps() - 1));
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    // A fresh instance is used because restoring into the first one would pass even if the state
    // were ignored.
    auto other = load(GetParam());
    ASSERT_NE(other, nullptr);
    other->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    auto restored = other->getParameters();
    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR(restored[i]->getValue(), params[i]->getValue(), 1e-4f) << params[i]->getName(100);
}

INSTANTIATE_TEST_SUITE_P(Editions, Vst3Host, ::testing::Values(fullEdition, singleEdition),
                         [](const auto& info) { return editionName(info.param); });

TEST(Vst3HostEditions, EachEditionRefusesTheOthersState)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    auto full = loadBundle(ZARVO_FULL_VST3);
    auto single = loadBundle(ZARVO_SINGLE_VST3);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(single, nullptr);

    auto master = [](juce::AudioPluginInstance& p) { return p.getParameters()[0]; };
    // The two values lie far apart, so an accepted foreign state would show. The 0.01 tolerance
    // below leaves room for snapping to a step: with a maximum of 127, 0.1 becomes 13/127, about
    // 0.102.
    master(*full)->setValueNotifyingHost(0.1f);
    master(*single)->setValueNotifyingHost(0.9f);
    juce::MemoryBlock fullState, singleState;
    full->getStateInformation(fullState);
    single->getStateInformation(singleState);

    full->setStateInformation(singleState.getData(), static_cast<int>(singleState.getSize()));
    single->setStateInformation(fullState.getData(), static_cast<int>(fullState.getSize()));
    EXPECT_NEAR(master(*full)->getValue(), 0.1f, 0.01f);
    EXPECT_NEAR(master(*single)->getValue(), 0.9f, 0.01f);
}

TEST(Vst3HostRouting, AChannelRoutedToAnEnabledAuxPlaysThere)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    auto plugin = loadBundle(ZARVO_FULL_VST3);
    ASSERT_NE(plugin, nullptr);

    // Channel 1 goes to aux 1 through the state, as a host would restore it: the
    // plug-in's own block sits base64-encoded in the host's component state.
    juce::MemoryBlock hostState;
    plugin->getStateInformation(hostState);
    // Two layers have to be opened: the host's XML, then the base64 text of its IComponent child,
    // which holds the plug-in's own XML in binary form.
    auto hostXml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    ASSERT_NE(hostXml, nullptr);
    auto* component = hostXml->getChildByName("IComponent");
    ASSERT_NE(component, nullptr);
    juce::MemoryBlock state;
    ASSERT_TRUE(state.fromBase64Encoding(component->getAllSubText()));
    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    auto* setup = xml->getChildByName("SETUP");
    ASSERT_NE(setup, nullptr);
    setup->getChildElement(0)->setAttribute("output", 1);
    juce::AudioProcessor::copyXmlToBinary(*xml, state);
    // addTextElement appends, so the old text must go first or the two encodings would be read as
    // one.
    component->deleteAllTextElements();
    component->addTextElement(state.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary(*hostXml, hostState);
    plugin->setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));

    // Bus 0 is the main output and bus 1 the first aux. Enabling it raises the total from 2 to 4
    // channels, and this comes before prepareToPlay so that the plug-in is prepared with the final
    // layout.
    auto layout = plugin->getBusesLayout();
    layout.outputBuses.getReference(1) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE(plugin->setBusesLayout(layout));
    ASSERT_EQ(plugin->getTotalNumOutputChannels(), 4);

    plugin->prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(4, 512);
    float main = 0.0f, aux = 0.0f;
    for (int b = 0; b < 16; ++b) {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(120)), 0);
        plugin->processBlock(buffer, midi);
        // Main takes channels 0 and 1, aux takes 2 and 3; the left channel of each pair is
        // measured.
        main = std::max(main, buffer.getMagnitude(0, 0, 512));
        aux = std::max(aux, buffer.getMagnitude(2, 0, 512));
    }
    EXPECT_GT(aux, 0.001f);
    // Exact zero, not a small threshold: a routed channel must leave no trace on the main bus.
    EXPECT_EQ(main, 0.0f);
}

} // namespace
