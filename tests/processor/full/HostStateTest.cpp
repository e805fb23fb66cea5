/*
 * Checks how the processor saves its state to a memory block and restores it. A block is XML in
 * JUCE's binary wrapping: four marker bytes, a four-byte length, the UTF-8 text and a closing
 * zero. Two helpers convert between XML and such blocks, so a test can save a state, edit its XML
 * and feed it back. The tests cover the exact layout, a full round trip, clamping and defaults on
 * reading, and blocks that must be refused without touching the current state.
 */
#include "ProcessorFixture.h"

#include <cstring>

using HostState = ProcessorFixture;

namespace {

// The text must be well-formed: parseXML returns null otherwise, and the result is used directly.
juce::MemoryBlock blockFromXml(const juce::String& xmlText)
{
    auto xml = juce::parseXML(xmlText);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    return block;
}

// Gives null when the block holds no readable XML, so callers that may meet such a block have to
// check.
std::unique_ptr<juce::XmlElement> xmlOf(const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
}

} // namespace

TEST_F(HostState, BlockBytesAndLayout)
{
    // Gives one channel a name, so the test sees both forms: channel 1 writes the name attribute,
    // channel 2 leaves it out.
    processor->setChannelName(0, "Kick");
    juce::MemoryBlock block;
    processor->getStateInformation(block);

    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    uint32_t length = 0;
    // Copied bytewise because the length need not be aligned for a uint32_t.
    std::memcpy(&length, bytes + 4, 4);
    // The 9 bytes beyond the text are the 4 marker bytes, the 4 length bytes and the closing zero.
    EXPECT_EQ(length, block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    const juce::String text = juce::String::fromUTF8(reinterpret_cast<const char*>(bytes + 8), static_cast<int>(length));
    EXPECT_FALSE(text.containsChar('\n'));

    auto xml = xmlOf(block);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("ZarvoDrums"));
    EXPECT_EQ(xml->getAttributeName(0), "stateVersion");
    EXPECT_EQ(xml->getAttributeName(1), "kitName");
    EXPECT_FALSE(xml->hasAttribute("presetBank")); // bank -1 writes no position
    EXPECT_FALSE(xml->hasAttribute("presetRandom"));
    // SETUP comes last, at index 215, after 215 other children.
    EXPECT_EQ(xml->getNumChildElements(), 216);
    auto* setup = xml->getChildElement(215);
    ASSERT_TRUE(setup->hasTagName("SETUP"));
    ASSERT_EQ(setup->getNumChildElements(), 6);
    auto* first = setup->getChildElement(0);
    const char* order[] = { "index", "midiNote", "velocityCurve", "chromatic", "chromaticChannel", "output", "name" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(first->getAttributeName(i), order[i]);
    EXPECT_FALSE(setup->getChildElement(1)->hasAttribute("name"));
}

TEST_F(HostState, RoundTripRestoresEverything)
{
    Kit kit;
    kit.name = "ROUND TRIP";
    kit.channels[4][zarvo::param::tone_wave] = 35;
    kit.channelNames[4] = "Ride";
    processor->applyKit(kit);
    processor->setPresetPosition({ 1, 7, true });
    processor->setChannelSetting(ChannelSetting::output, 3, 4);
    processor->setChannelSetting(ChannelSetting::chromatic, 2, 1);
    processor->setMidiChannel(10);
    // Changes the level after the kit was applied, so the saved state differs from the kit as
    // loaded. The restored processor must still treat what it read as its unchanged starting
    // point.
    processor->beginEdit();
    zarvo::host::setIntValue(processor->channelParam(1, zarvo::param::level), 13);
    processor->endEdit();

    juce::MemoryBlock block;
    processor->getStateInformation(block);
    // A new processor that was never prepared: restoring does not depend on prepareToPlay.
    PluginProcessor restored;
    restored.setStateInformation(block.getData(), static_cast<int>(block.getSize()));

    EXPECT_EQ(restored.captureKit(), processor->captureKit());
    EXPECT_EQ(restored.captureSnapshot(), processor->captureSnapshot());
    EXPECT_EQ(restored.getChannelSetting(ChannelSetting::output, 3), 4);
    EXPECT_EQ(restored.getChannelSetting(ChannelSetting::chromatic, 2), 1);
    EXPECT_EQ(restored.getMidiChannel(), 10);
    EXPECT_EQ(restored.getPresetPosition(), (PresetPosition { 1, 7, true }));
    EXPECT_EQ(restored.getLoadedKit(), restored.captureKit()); // shown as unchanged
    // An odd number would mean an edit left open, and the audio callback would go on holding back
    // parameter changes.
    EXPECT_EQ(restored.editSequence.load() % 2, 0);
}

TEST_F(HostState, ReadingClampsAndDefaults)
{
    juce::MemoryBlock block;
    processor->getStateInformation(block);
    auto xml = xmlOf(block);
    xml->setAttribute("kitName", "lower case kit");
    auto* setup = xml->getChildByName("SETUP");
    setup->setAttribute("midiChannel", 40);
    // Removes the saved channels so that only the hand-made ones below are read.
    setup->deleteAllChildElements();
    auto addChannel = [setup](int index) {
        auto* c = setup->createNewChildElement("CHANNEL");
        c->setAttribute("index", index);
        return c;
    };
    // Indexes in the XML count from 1 to 6, so 7 and 0 name no channel and are skipped. If 7 were
    // clamped to 6 instead, the note 90 set below would become 1.
    addChannel(7)->setAttribute("midiNote", 1);
    addChannel(0)->setAttribute("midiNote", 1);
    addChannel(1)->setAttribute("midiNote", 200);
    addChannel(4); // no attributes: defaults
    addChannel(2)->setAttribute("name", "  \tTom  ");
    // A second child for the same channel replaces the first completely: it has no name, so "Tom"
    // is gone as well, and the curve -3 is clamped to 0.
    addChannel(2)->setAttribute("velocityCurve", -3); // later one wins, no name

    processor->setChannelSetting(ChannelSetting::midiNote, 5, 90); // channel 6 named by no child
    // Leaves one step in the undo history, for the last check.
    processor->beginEdit();
    zarvo::host::setIntValue(processor->channelParam(0, zarvo::param::level), 1);
    processor->endEdit();

    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary(*xml, edited);
    processor->setStateInformation(edited.getData(), static_cast<int>(edited.getSize()));

    EXPECT_EQ(processor->getKitName(), "lower case kit");
    EXPECT_EQ(processor->getMidiChannel(), 16);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 0), 127);
    // Defaults depend on the channel: the fourth gets note 36 + 3 = 39 and chromatic channel 4.
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 3), 39);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::chromaticChannel, 3), 4);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::velocityCurve, 1), 0);
    EXPECT_EQ(processor->getChannelName(1), "");
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 5), 90);
    // The saved state had no preset position, and a missing one is read as -1 for both bank and
    // index.
    EXPECT_EQ(processor->getPresetPosition().bank, -1);
    EXPECT_EQ(processor->getPresetPosition().index, -1);
    EXPECT_TRUE(processor->canUndo()); // a restore leaves the history alone
}

TEST_F(HostState, UnusableBlocksChangeNothing)
{
    processor->setChannelName(0, "Keep");
    // Only the header, with no text behind it. The next block does carry text but states a length
    // of 0.
    const uint8_t eight[8] = { 'V', 'C', '2', '!', 0, 0, 0, 0 };
    processor->setStateInformation(eight, 8);
    uint8_t zeroLength[16] = { 'V', 'C', '2', '!', 0, 0, 0, 0, '<', 'a', '/', '>' };
    processor->setStateInformation(zeroLength, 16);
    // Readable XML with a different root tag, so it is refused as a whole and its kitName is not
    // taken.
    auto other = blockFromXml("<ZarvoDrumsSingle kitName=\"X\"/>");
    processor->setStateInformation(other.getData(), static_cast<int>(other.getSize()));
    // Marker and length are right, but the five characters are not XML.
    const char garbage[] = "VC2!\x05\x00\x00\x00<<<<<";
    processor->setStateInformation(garbage, sizeof garbage);
    EXPECT_EQ(processor->getChannelName(0), "Keep");
    EXPECT_EQ(processor->getKitName(), "INIT");
}

TEST_F(HostState, OutOfRangePresetPositionBecomesNone)
{
    // An impossible bank discards the whole position, including the index 2, while the kit name is
    // still used. A block without SETUP is accepted.
    auto block = blockFromXml("<ZarvoDrums kitName=\"K\" presetBank=\"77\" presetIndex=\"2\"/>");
    processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(processor->getKitName(), "K");
    EXPECT_EQ(processor->getPresetPosition().bank, -1);
    EXPECT_EQ(processor->getPresetPosition().index, -1);
}
