/*
 * Resolves a channel and control id to a host parameter and derives from it what the pages paint.
 * Reads go through paramValue to findParam, which asks the parameter tree once per key and then
 * answers from the cache. Mute and solo are combined in isSilent, and the state text and colour
 * build on it, so a change to that rule reaches both.
 */
#include "ui/Context.h"

#include "processor/ParamAccess.h"
#include "processor/ParamDef.h"
#include "processor/PluginProcessor.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace ui {
namespace {

constexpr int levelId = zarvo::param::level;
constexpr int waveId = zarvo::param::tone_wave;
constexpr int muteId = zarvo::host::row::mute;
constexpr int soloId = zarvo::host::row::solo;

// Tells a global row by its address, not its contents. It works for a reference into the table, as
// paramDef returns, but a copy of a global row would count as a channel row.
bool isGlobalRow(const zarvo::host::ParamDef& row)
{
    return &row >= zarvo::host::globalParamDefs.data()
        && &row < zarvo::host::globalParamDefs.data() + zarvo::host::globalParamDefs.size();
}

} // namespace

const zarvo::host::ParamDef* Context::paramDef(int controlId)
{
    for (const auto& row : zarvo::host::globalParamDefs)
        if (row.id == controlId)
            return &row;
    for (const auto& row : zarvo::host::channelParamDefs())
        if (row.id == controlId)
            return &row;
    return nullptr;
}

juce::String Context::shortLabel(int controlId)
{
    const auto* row = paramDef(controlId);
    return row != nullptr ? juce::String::fromUTF8(row->shortLabel.data(), static_cast<int>(row->shortLabel.size()))
                          : juce::String();
}

Context::Context(PluginProcessor& owner, juce::AudioProcessorEditor* ownerEditor)
    : processor(&owner), editor(ownerEditor)
{
    // Channel 0's tone_pitch stands in as the last-touched parameter until a control reports
    // another, replacing the null and -1 defaults.
    setLastTouched(findParam(0, zarvo::param::tone_pitch), 0, zarvo::param::tone_pitch);
}

juce::RangedAudioParameter* Context::findParam(int channel, int controlId)
{
    // Keys stay distinct while ids are below 1000: channel -1 with id 102 gives 102, and channel 2
    // with id 7 gives 3007.
    const int key = controlId + channel * 1000 + 1000;
    if (const auto cached = cache.find(key); cached != cache.end())
        return cached->second;

    juce::RangedAudioParameter* found = nullptr;
    if (const auto* row = paramDef(controlId)) {
        // A global row ignores the caller's channel; the cache key still keeps it.
        const int lookupChannel = isGlobalRow(*row) ? -1 : channel;
        found = processor->getParameterTree().getParameter(PluginProcessor::paramId(lookupChannel, *row));
    }

    cache.emplace(key, found);
    return found;
}

int Context::paramValue(int channel, int controlId)
{
    return zarvo::host::getIntValue(findParam(channel, controlId));
}

// The order decides the result: a channel's own mute beats its own solo, and its own solo beats
// the solos of others. With only channel 2 soloed and nothing muted, the other five are silent.
// The global channel -1 is not silent.
bool Context::isSilent(int channel)
{
    if (channel < 0)
        return false;
    if (paramValue(channel, muteId) != 0)
        return true;
    if (paramValue(channel, soloId) != 0)
        return false;
    for (int c = 0; c < PluginProcessor::numChannels; ++c)
        if (paramValue(c, soloId) != 0)
            return true;
    return false;
}

juce::String Context::stateText(int channel)
{
    if (channel < 0)
        return {};
    if (paramValue(channel, muteId) != 0)
        return "MUTED";
    if (paramValue(channel, soloId) != 0)
        return "SOLO";
    // Mute and own solo are already ruled out here, so SILENT means that another channel is
    // soloed.
    return isSilent(channel) ? "SILENT" : juce::String();
}

juce::Colour Context::stateColour(int channel)
{
    return theme::colours()[isSilent(channel) ? 3 : 0];
}

float Context::levelGain(int channel)
{
    // The gain is the square of level / 50: 50 gives 1, and 25 gives 0.25.
    const float level = static_cast<float>(paramValue(channel, levelId)) / 50.0f;
    return level * level;
}

juce::String Context::waveName(int channel)
{
    // The qualifier is needed because this member hides the free function of the same name.
    return ui::waveName(paramValue(channel, waveId));
}

void Context::setLastTouched(juce::RangedAudioParameter* param, int channel, int controlId)
{
    lastParam = param;
    lastChannel = channel;
    lastControlId = controlId;
}

} // namespace ui
