/*
 * Changes the kit, names, settings and preset position, and keeps undo steps as whole snapshots.
 * The writers of the kit share writerLock; those that replace many values at once also raise
 * editSequence before and after, which leaves it odd while a change is half done. Sound values
 * live in the host parameters themselves, so capturing reads them back from there. An undoable
 * change has to sit between beginEdit and endEdit, because the setters record no step of their
 * own.
 */
#include "processor/PluginProcessor.h"

#include "content/NameCleaners.h"

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

} // namespace

void PluginProcessor::notifyHost()
{
    updateHostDisplay(ChangeDetails().withNonParameterStateChanged(true));
}

void PluginProcessor::setParamValue(juce::RangedAudioParameter* param, int value)
{
    zarvo::host::setIntValue(param, value);
}

Kit PluginProcessor::captureKit() const
{
    // applyKit and applySound call this with the lock already held, which works because the mutex
    // is recursive.
    std::lock_guard lock(writerLock);
    Kit kit;
    kit.name = kitName;
    for (int c = 0; c < zarvo::edition::playedChannels; ++c) {
        // echo_bpm has no host parameter of its own, so its entry keeps the value a new Kit starts
        // with. The tempo is stored once per kit, in echoTempo.
        for (int id = 0; id < zarvo::numParams; ++id)
            if (id != zarvo::param::echo_bpm)
                kit.channels[at(c)][id] = zarvo::host::getIntValue(channelParam(c, id));
        kit.velocityCurve[at(c)] = getChannelSetting(ChannelSetting::velocityCurve, c);
        kit.channelNames[at(c)] = channelNames[at(c)];
    }
    kit.echoTempo = zarvo::host::getIntValue(echoTempoParameter);
    return kit;
}

void PluginProcessor::applyChannelParams(int channel, const zarvo::ChannelParams& params)
{
    for (int id = 0; id < zarvo::numParams; ++id)
        if (id != zarvo::param::echo_bpm)
            setParamValue(channelParam(channel, id), params[id]);
}

void PluginProcessor::applyKit(const Kit& kit, std::optional<PresetPosition> position)
{
    std::lock_guard lock(writerLock);
    // The counter turns odd here and even again at the second increment, for example 4, 5, 6, so a
    // reader without the lock can tell that the values are a mixture of old and new.
    ++editSequence;
    for (int c = 0; c < zarvo::edition::playedChannels; ++c) {
        applyChannelParams(c, kit.channels[at(c)]);
        storeSetting(ChannelSetting::velocityCurve, c, juce::jlimit(0, 5, kit.velocityCurve[at(c)]));
    }
    setParamValue(echoTempoParameter, kit.echoTempo);
    kitName = kit.name;
    // All names are emptied first; otherwise a channel beyond playedChannels would keep its name
    // from the previous kit.
    for (auto& name : channelNames)
        name.clear();
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        channelNames[at(c)] = zarvo::cleanChannelName(kit.channelNames[at(c)]);
    ++editSequence;
    if (position.has_value())
        presetPosition = *position;
    // Captured from the parameters instead of copied from the argument, so the reference holds the
    // values as snapped and clamped and the names as cleaned. A velocity curve of 9, for instance,
    // is stored as 5, and comparing with the raw kit would report a change right after loading.
    loadedKit = captureKit();
    notifyHost();
}

void PluginProcessor::applySound(int channel, const zarvo::ChannelParams& params, int velocityCurve,
                                 bool markLoaded, std::optional<juce::String> name,
                                 std::optional<PresetPosition> position)
{
    if (channel < 0 || channel >= zarvo::edition::playedChannels)
        return;
    std::lock_guard lock(writerLock);
    ++editSequence;
    // The kit name stays as it is, since one channel's sound does not make a new kit.
    applyChannelParams(channel, params);
    storeSetting(ChannelSetting::velocityCurve, channel, juce::jlimit(0, 5, velocityCurve));
    if (name.has_value())
        channelNames[at(channel)] = zarvo::cleanChannelName(*name);
    ++editSequence;
    if (position.has_value())
        presetPosition = *position;
    // The Single edition judges "changed since loaded" against the sound itself.
    if (zarvo::edition::single && markLoaded)
        loadedKit = captureKit();
    notifyHost();
}

PresetPosition PluginProcessor::getPresetPosition() const
{
    std::lock_guard lock(writerLock);
    return presetPosition;
}

void PluginProcessor::setPresetPosition(const PresetPosition& position)
{
    std::lock_guard lock(writerLock);
    // Setting the same position again returns early, so the host is not told of a state change
    // that did not happen.
    if (position == presetPosition)
        return;
    presetPosition = position;
    notifyHost();
}

Kit PluginProcessor::getLoadedKit() const
{
    std::lock_guard lock(writerLock);
    return loadedKit;
}

juce::String PluginProcessor::getKitName() const
{
    std::lock_guard lock(writerLock);
    return kitName;
}

void PluginProcessor::markRandomKit()
{
    std::lock_guard lock(writerLock);
    kitName = kRandomKitName;
    // Bank and index keep their values; only the random flag is raised. The loaded-kit reference
    // is untouched as well.
    presetPosition.random = true;
    notifyHost();
}

void PluginProcessor::setChannelName(int channel, const juce::String& name)
{
    if (channel < 0 || channel >= zarvo::edition::playedChannels)
        return;
    std::lock_guard lock(writerLock);
    // Cleaned before the comparison, so input that differs only in what the cleaner alters does
    // not notify the host.
    const auto cleaned = zarvo::cleanChannelName(name);
    if (cleaned == channelNames[at(channel)])
        return;
    channelNames[at(channel)] = cleaned;
    notifyHost();
}

juce::String PluginProcessor::getChannelName(int channel) const
{
    if (channel < 0 || channel >= zarvo::edition::playedChannels)
        return {};
    std::lock_guard lock(writerLock);
    return channelNames[at(channel)];
}

void PluginProcessor::storeSetting(ChannelSetting kind, int channel, int value)
{
    // Indexes without a check: callers pass a channel within 0..numChannels - 1 and a value they
    // have already limited.
    channelSettings[at(int(kind))][at(channel)].store(value);
}

void PluginProcessor::setChannelSetting(ChannelSetting kind, int channel, int value)
{
    if (channel < 0 || channel >= numChannels)
        return;
    const auto bounds = boundsOf(kind);
    storeSetting(kind, channel, juce::jlimit(bounds.minimum, bounds.maximum, value));
}

int PluginProcessor::getChannelSetting(ChannelSetting kind, int channel) const
{
    // A channel out of range reads the nearest one: -1 gives channel 0 and 9 gives channel 5.
    return channelSettings[at(int(kind))][at(juce::jlimit(0, numChannels - 1, channel))].load();
}

void PluginProcessor::setMidiChannel(int value) { midiChannel.store(juce::jlimit(0, 16, value)); }

EditSnapshot PluginProcessor::captureSnapshot() const
{
    std::lock_guard lock(writerLock);
    EditSnapshot snapshot;
    snapshot.values.reserve(paramSlots.size());
    // Values are stored by position in paramSlots, without ids, and applySnapshot writes them back
    // in the same order. This covers the registered global rows too, where a kit holds just the
    // channel sounds and the echo tempo.
    for (const auto& slot : paramSlots)
        snapshot.values.push_back(zarvo::host::getIntValue(slot.param));
    for (int c = 0; c < numChannels; ++c)
        snapshot.velocityCurve[at(c)] = getChannelSetting(ChannelSetting::velocityCurve, c);
    snapshot.kitName = kitName;
    snapshot.channelNames = channelNames;
    snapshot.presetBank = presetPosition.bank;
    snapshot.presetIndex = presetPosition.index;
    snapshot.presetRandom = presetPosition.random;
    return snapshot;
}

void PluginProcessor::applySnapshot(const EditSnapshot& snapshot)
{
    // With a different count the positions would no longer match the parameters, so nothing at all
    // is applied.
    if (snapshot.values.size() != paramSlots.size())
        return;
    std::lock_guard lock(writerLock);
    ++editSequence;
    for (size_t i = 0; i < paramSlots.size(); ++i)
        setParamValue(paramSlots[i].param, snapshot.values[i]);
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        storeSetting(ChannelSetting::velocityCurve, c, juce::jlimit(0, 5, snapshot.velocityCurve[at(c)]));
    kitName = snapshot.kitName;
    channelNames = snapshot.channelNames;
    presetPosition = { snapshot.presetBank, snapshot.presetIndex, snapshot.presetRandom };
    ++editSequence;
    notifyHost();
}

void PluginProcessor::beginEdit()
{
    // Edits may nest: the outermost call alone takes the snapshot, so a group of inner edits
    // becomes one undo step.
    if (history.depth++ == 0)
        history.pending = captureSnapshot();
}

void PluginProcessor::endEdit()
{
    if (history.depth <= 0)
        return;
    // After two beginEdit calls the first endEdit leaves the depth at 1 and returns; the second
    // brings it to 0 and records the step.
    if (--history.depth > 0)
        return;
    if (captureSnapshot() == history.pending) // an edit that changed nothing leaves no step
        return;
    history.undoStack.push_back(std::move(history.pending));
    // Above the limit the oldest step is dropped, so the newest ones stay reachable.
    if (history.undoStack.size() > zarvo::EditHistory::maxUndoSteps)
        history.undoStack.erase(history.undoStack.begin());
    // The redo steps led on from a state that this edit has replaced.
    history.redoStack.clear();
}

void PluginProcessor::undo()
{
    // Refused while an edit is open, because its pending snapshot describes the state before that
    // edit and must stay the start of its step.
    if (history.undoStack.empty() || history.depth > 0)
        return;
    // The current state is saved before it is overwritten. With A and B on the undo stack and C
    // current, this puts C on the redo stack, applies B and leaves A.
    history.redoStack.push_back(captureSnapshot());
    auto snapshot = std::move(history.undoStack.back());
    history.undoStack.pop_back();
    applySnapshot(snapshot);
}

void PluginProcessor::redo()
{
    if (history.redoStack.empty() || history.depth > 0)
        return;
    // Mirrors undo, and pushes directly instead of through endEdit, which would clear the
    // remaining redo steps.
    history.undoStack.push_back(captureSnapshot());
    auto snapshot = std::move(history.redoStack.back());
    history.redoStack.pop_back();
    applySnapshot(snapshot);
}
