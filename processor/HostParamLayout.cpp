#include "processor/HostParamLayout.h"

#include "processor/ChoiceParam.h"
#include "processor/IntParam.h"

namespace zarvo::host {
namespace {

constexpr int numKitChannels = 6;
constexpr int parameterVersionHint = 1;

juce::String text(std::string_view view)
{
    return juce::String::fromUTF8(view.data(), static_cast<int>(view.size()));
}

bool usesPlainNames(Edition edition, int channel)
{
    return edition == Edition::single || channel < 0;
}

bool belongsToEdition(Edition edition, const ParamDef& def)
{
    if (edition == Edition::full)
        return true;
    return def.id != row::noise_independent && def.id != row::mute && def.id != row::solo;
}

} // namespace

int numHostParams(Edition edition)
{
    return static_cast<int>(hostParamRows(edition).size());
}

std::vector<HostParamRow> hostParamRows(Edition edition)
{
    std::vector<HostParamRow> rows;
    for (const auto& def : globalParamDefs)
        if (belongsToEdition(edition, def))
            rows.push_back({ -1, &def });
    const int channels = edition == Edition::full ? numKitChannels : 1;
    for (int channel = 0; channel < channels; ++channel)
        for (const auto& def : channelParamDefs())
            if (belongsToEdition(edition, def))
                rows.push_back({ channel, &def });
    return rows;
}

juce::String hostParamId(Edition edition, int channel, const ParamDef& def)
{
    if (usesPlainNames(edition, channel))
        return text(def.key);
    return "c" + juce::String(channel + 1) + "_" + text(def.key);
}

juce::String hostParamName(Edition edition, int channel, const ParamDef& def)
{
    if (usesPlainNames(edition, channel))
        return text(def.name);
    return juce::String(channel + 1) + " " + text(def.name);
}

juce::String nameForLength(const juce::String& name, const juce::String& shortLabel, int maximumLength)
{
    const auto whole = name.substring(0, 1024);
    if (whole.length() > maximumLength)
        return shortLabel.substring(0, std::max(maximumLength, 0));
    return whole;
}

std::unique_ptr<juce::RangedAudioParameter> createHostParameter(Edition edition, int channel,
                                                                const ParamDef& def, ContextSource context)
{
    const juce::ParameterID id { hostParamId(edition, channel, def), parameterVersionHint };
    const auto name = hostParamName(edition, channel, def);
    if (def.isChoice)
        return std::make_unique<ChoiceParam>(id, name, def);
    return std::make_unique<IntParam>(id, name, def, [context = std::move(context), channel] {
        return context ? context(channel) : ConversionContext {};
    });
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout(Edition edition, const ContextSource& context)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& row : hostParamRows(edition))
        layout.add(createHostParameter(edition, row.channel, *row.def, context));
    return layout;
}

} // namespace zarvo::host
