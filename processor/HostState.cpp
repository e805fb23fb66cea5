/*
 * Saves the plug-in's state for the host and restores it. The parameter tree also carries the kit
 * name and preset position, while a SETUP element holds the MIDI channel and the settings and name
 * of each played channel. Restoring first parses and checks without touching the processor, then
 * takes writerLock and replaces the state, so unreadable data leaves the old one in place. Both
 * directions share attribute names and must change together.
 */
#include "processor/PluginProcessor.h"

#include "content/FactoryLibrary.h"
#include "content/NameCleaners.h"
#include "content/UserBank.h"

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

// Settings written per channel, in attribute order; the Single edition has no output bus.
constexpr int savedSettingCount = zarvo::edition::single ? 4 : numChannelSettings;

// Whether a restored preset position names something that exists in this build.
bool isKnownPresetPosition(int bank, int index)
{
    const auto& library = FactoryLibrary::instance();
    auto within = [index](size_t count) { return index >= 0 && static_cast<size_t>(index) < count; };
    // A factory bank number is tried first, so the special bank constants below must lie outside
    // the range of the library's banks.
    if (bank >= 0 && static_cast<size_t>(bank) < library.banks().size())
        return within(library.banks()[static_cast<size_t>(bank)].kits.size());
    switch (bank) {
        // Only the slot number is checked, so a slot counts as known whether or not it holds a
        // kit.
        case PluginProcessor::kPresetBankUser: return !zarvo::edition::single && within(UserBank::numSlots);
        case PluginProcessor::kPresetBankChannelPresets: return within(library.presets().size());
        case PluginProcessor::kPresetBankSounds: return within(library.sounds().size());
        default: return false;
    }
}

} // namespace

void PluginProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    std::lock_guard lock(writerLock);
    // The extra properties go onto a copy, which keeps them out of the live parameter tree.
    auto state = parameters.copyState();
    state.setProperty("stateVersion", 1, nullptr);
    state.setProperty("kitName", kitName, nullptr);
    // Leaving the position out is enough: on restore a missing index reads as -1, which no bank
    // accepts.
    if (presetPosition.bank >= 0) {
        state.setProperty("presetBank", presetPosition.bank, nullptr);
        state.setProperty("presetIndex", presetPosition.index, nullptr);
    }
    if (presetPosition.random)
        state.setProperty("presetRandom", 1, nullptr);

    auto xml = state.createXml();
    auto* setup = xml->createNewChildElement("SETUP");
    setup->setAttribute("midiChannel", midiChannel.load());
    for (int c = 0; c < zarvo::edition::playedChannels; ++c) {
        auto* channel = setup->createNewChildElement("CHANNEL");
        // Stored channel numbers start at 1, and restoring subtracts 1 again.
        channel->setAttribute("index", c + 1);
        for (int kind = 0; kind < savedSettingCount; ++kind)
            channel->setAttribute(channelSettingName(static_cast<ChannelSetting>(kind)),
                                  getChannelSetting(static_cast<ChannelSetting>(kind), c));
        if (channelNames[at(c)].isNotEmpty())
            channel->setAttribute("name", channelNames[at(c)]);
    }
    copyXmlToBinary(*xml, destination);
}

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(parameters.state.getType()))
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid())
        return;
    // A ValueTree is a counted reference, so setup stays readable further down after its removal
    // from the tree that becomes the parameter state.
    auto setup = tree.getChildWithName("SETUP");
    if (setup.isValid())
        tree.removeChild(setup, nullptr);

    const juce::String restoredName = tree.getProperty("kitName", kInitKitName.toRawUTF8());
    int bank = tree.getProperty("presetBank", -1);
    int index = tree.getProperty("presetIndex", -1);
    const bool random = static_cast<int>(tree.getProperty("presetRandom", 0)) != 0;
    // Left in the tree, these would come back with every copyState. A stale presetRandom would
    // then be saved again, because saving sets it only when true and never removes it.
    for (auto* attribute : { "kitName", "stateVersion", "presetBank", "presetIndex", "presetRandom" })
        tree.removeProperty(attribute, nullptr);
    // A position that names nothing we know (another version's content, a damaged
    // document) is no position at all.
    if (!isKnownPresetPosition(bank, index)) {
        bank = -1;
        index = -1;
    }

    std::lock_guard lock(writerLock);
    // The number moves both before and after the replacement, so a value noted before or during
    // the restore no longer matches once it is done.
    ++editSequence;
    parameters.replaceState(tree);
    // Cleared first because a channel that is absent from SETUP would otherwise keep its old name.
    for (auto& name : channelNames)
        name.clear();

    if (setup.isValid()) {
        setMidiChannel(setup.getProperty("midiChannel", 0));
        for (const auto& child : setup) {
            const int number = child.getProperty("index", 0);
            // A missing index reads as 0 and is skipped here, as is a channel this edition does
            // not play.
            if (number < 1 || number > zarvo::edition::playedChannels)
                continue;
            const int c = number - 1;
            // Stand in for missing attributes and must follow the order of ChannelSetting. Channel
            // number 3 gets 38 as its first setting and 3 as its fourth.
            const int defaults[numChannelSettings] = { number + 35, 0, 0, number, 0 };
            // Runs over all settings, including one that the Single edition does not write, which
            // then takes its default.
            for (int kind = 0; kind < numChannelSettings; ++kind) {
                const auto setting = static_cast<ChannelSetting>(kind);
                setChannelSetting(setting, c, child.getProperty(channelSettingName(setting), defaults[kind]));
            }
            channelNames[at(c)] = zarvo::cleanChannelName(child.getProperty("name", juce::String()).toString());
        }
    }
    kitName = restoredName;
    ++editSequence;

    // The random flag is kept even when the position was reset to -1, matching the save, which
    // writes it independently of the bank.
    presetPosition = { bank, index, random };
    // Comes last so that the capture sees the restored parameters, settings and names.
    loadedKit = captureKit();
}
