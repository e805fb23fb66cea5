/*
 * Turns the global and channel definitions into an edition's list of host parameters.
 * hostParamRows decides which rows exist and in what order, and createLayout makes one parameter
 * for each through createHostParameter. The ID, name and short label come from hostParamTexts,
 * which keeps one table per edition and finds a row in it by its address. Callers therefore need
 * to pass the definition arrays' own rows, not copies, to get the shared texts.
 */
#include "processor/HostParamLayout.h"

#include "processor/ChoiceParam.h"
#include "processor/IntParam.h"

#include <algorithm>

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

HostParamTexts makeTexts(Edition edition, int channel, const ParamDef& def)
{
    if (usesPlainNames(edition, channel))
        return { text(def.key), text(def.name), text(def.shortLabel) };
    const juce::String number(channel + 1);
    // Saved states find a parameter by this ID, so changing a key or the prefix cuts existing
    // states off from their values. The short label carries no channel number.
    return { "c" + number + "_" + text(def.key), number + " " + text(def.name), text(def.shortLabel) };
}

// Where a row's texts lie in an edition's table: channel -1..5, then the row's place
// in its definition array; -1 for a row outside those arrays.
constexpr int rowsPerChannel = std::max(numGlobalParamDefs, numChannelParamDefs);

int textIndex(int channel, const ParamDef& def)
{
    if (channel < -1 || channel >= numKitChannels)
        return -1;
    const ParamDef* first = channel < 0 ? globalParamDefs.data() : channelParamDefs().data();
    const int count = channel < 0 ? numGlobalParamDefs : numChannelParamDefs;
    // The row is identified by its place in memory, not by its id: a copied ParamDef yields -1
    // even when its contents are equal.
    if (&def < first || &def >= first + count)
        return -1;
    // Globals fill the first block and channel 0 the second. With 35 rows per channel, the row at
    // offset 3 of channel 1 lies at 2 * 35 + 3 = 73.
    return (channel + 1) * rowsPerChannel + static_cast<int>(&def - first);
}

using TextTable = std::vector<HostParamTexts>;

TextTable makeTextTable(Edition edition)
{
    // Seven blocks of 35 make 245 slots, of which 5 + 6 * 35 = 215 are filled. The rest of the
    // global block stays empty, and textIndex does not lead there because it checks against the
    // number of globals.
    TextTable table(static_cast<size_t>((numKitChannels + 1) * rowsPerChannel));
    for (const auto& def : globalParamDefs)
        table[static_cast<size_t>(textIndex(-1, def))] = makeTexts(edition, -1, def);
    // All six channels are filled for the Single edition too, so any channel that textIndex
    // accepts finds its texts.
    for (int channel = 0; channel < numKitChannels; ++channel)
        for (const auto& def : channelParamDefs())
            table[static_cast<size_t>(textIndex(channel, def))] = makeTexts(edition, channel, def);
    return table;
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
    // The rows hold pointers into the definition arrays, which keeps the addresses that textIndex
    // relies on.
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

HostParamTexts hostParamTexts(Edition edition, int channel, const ParamDef& def)
{
    // The first call builds both tables, whichever edition it asks for.
    static const TextTable fullTexts = makeTextTable(Edition::full);
    static const TextTable singleTexts = makeTextTable(Edition::single);
    const int index = textIndex(channel, def);
    // A row or channel outside the table still gets correct texts, made anew on each call and not
    // shared.
    if (index < 0)
        return makeTexts(edition, channel, def);
    return (edition == Edition::full ? fullTexts : singleTexts)[static_cast<size_t>(index)];
}

juce::String hostParamId(Edition edition, int channel, const ParamDef& def)
{
    return hostParamTexts(edition, channel, def).id;
}

juce::String hostParamName(Edition edition, int channel, const ParamDef& def)
{
    return hostParamTexts(edition, channel, def).name;
}

juce::String nameForLength(const juce::String& name, const juce::String& shortLabel, int maximumLength)
{
    const auto whole = name.substring(0, 1024);
    // With a limit of 8, a name of 12 characters gives way to the first 8 characters of the short
    // label. A negative limit counts as 0 and gives an empty text.
    if (whole.length() > maximumLength)
        return shortLabel.substring(0, std::max(maximumLength, 0));
    return whole;
}

std::unique_ptr<juce::RangedAudioParameter> createHostParameter(Edition edition, int channel,
                                                                const ParamDef& def, ContextSource context)
{
    const auto texts = hostParamTexts(edition, channel, def);
    const juce::ParameterID id { texts.id, parameterVersionHint };
    if (def.isChoice)
        return std::make_unique<ChoiceParam>(id, texts.name, texts.shortLabel, def);
    return std::make_unique<IntParam>(id, texts.name, texts.shortLabel, def, std::move(context), channel);
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout(Edition edition, const ContextSource& context)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The order of adding becomes the order in which the host sees the parameters.
    for (const auto& row : hostParamRows(edition))
        layout.add(createHostParameter(edition, row.channel, *row.def, context));
    return layout;
}

} // namespace zarvo::host
