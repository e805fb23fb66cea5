/*
 * Pins the processor's parameter list and its bus rules on the processor that the fixture
 * supplies. The first two tests fix the count, the order, the ids and the lookups by channel. The
 * third sends a parameter's text back through its own parser. The last two check which bus layouts
 * are accepted and what enabling the buses does to the channel count.
 */
#include "ProcessorFixture.h"

using ParameterLayout = ProcessorFixture;

TEST_F(ParameterLayout, IdsNamesAndOrder)
{
    const auto& params = processor->getParameters();
    // Five globals take indices 0 to 4, so channel 1 starts at 5. The other 210 entries come to 35
    // for each of six channels.
    ASSERT_EQ(params.size(), 215);
    const char* globals[] = { "master_level", "noise_independent", "echo_sync", "echo_tempo", "echo_division" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dynamic_cast<juce::RangedAudioParameter*>(params[i])->getParameterID(), globals[i]);
    auto* first = dynamic_cast<juce::RangedAudioParameter*>(params[5]);
    EXPECT_EQ(first->getParameterID(), "c1_tone_pitch");
    EXPECT_EQ(first->getName(100), "1 Tone Pitch");
    // When the full name does not fit, a short upper-case form is used, and that is cut in turn: 5
    // characters give PITCH, 4 give PITC.
    EXPECT_EQ(first->getName(5), "PITCH");
    EXPECT_EQ(first->getName(4), "PITC");
    auto* last = dynamic_cast<juce::RangedAudioParameter*>(params[214]);
    EXPECT_EQ(last->getParameterID(), "c6_solo");
    EXPECT_EQ(last->getName(100), "6 Solo");
}

TEST_F(ParameterLayout, TableAndSlotsCoverEveryParameter)
{
    EXPECT_EQ(processor->getParamSlots().size(), 215u);
    // The equality fails both ways: for a missing parameter, and for one that turns up under
    // echo_bpm, the only id that must have none.
    for (int c = 0; c < 6; ++c)
        for (int id = 0; id < zarvo::numParams; ++id)
            EXPECT_EQ(processor->channelParam(c, id) == nullptr, id == zarvo::param::echo_bpm) << c << " " << id;
    EXPECT_NE(processor->echoTempoParam(), nullptr);
    EXPECT_EQ(processor->echoTempoParam()->getParameterID(), "echo_tempo");
}

TEST_F(ParameterLayout, IntegerTextsFollowTheChannelContext)
{
    // The frequency text of a filter step depends on the channel's filter type; the
    // host's text field must parse in the context in force.
    auto* freq = processor->channelParam(0, zarvo::param::noise_filter_freq);
    const auto text = freq->getCurrentValueAsText();
    EXPECT_FALSE(text.isEmpty());
    const float parsed = freq->getValueForText(text);
    // Both sides are normalised values from 0 to 1, not the parameter's own units.
    EXPECT_NEAR(parsed, freq->getValue(), 1e-6f);
    EXPECT_TRUE(freq->isDiscrete());
}

TEST_F(ParameterLayout, BusLayouts)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    for (int i = 0; i < 6; ++i)
        layout.outputBuses.add(juce::AudioChannelSet::disabled());
    EXPECT_TRUE(processor->checkBusesLayoutSupported(layout));

    auto mono = layout;
    mono.outputBuses.getReference(2) = juce::AudioChannelSet::mono();
    EXPECT_FALSE(processor->checkBusesLayoutSupported(mono));

    auto withInput = layout;
    withInput.inputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_FALSE(processor->checkBusesLayoutSupported(withInput));

    auto monoMain = layout;
    monoMain.outputBuses.getReference(0) = juce::AudioChannelSet::mono();
    EXPECT_FALSE(processor->checkBusesLayoutSupported(monoMain));
}

TEST_F(ParameterLayout, AuxFlagsFollowTheHostLayout)
{
    EXPECT_EQ(processor->learnChannel.load(), -1);
    EXPECT_EQ(processor->getTotalNumOutputChannels(), 2);
    ASSERT_TRUE(processor->enableAllBuses());
    // Seven stereo buses, the main one and six more: 7 * 2 = 14.
    EXPECT_EQ(processor->getTotalNumOutputChannels(), 14);
}
