#include "processor/ChoiceParam.h"

#include "processor/ChoiceNames.h"
#include "processor/HostParamLayout.h"

#include <array>

namespace zarvo::host {
namespace {

juce::StringArray makeChoices(int32_t id)
{
    juce::StringArray choices;
    for (const auto& choice : choiceNames(id))
        choices.add(juce::String::fromUTF8(choice.data(), static_cast<int>(choice.size())));
    return choices;
}

// A row's choice texts, made once per process: every instance's parameters of the row
// share them (a StringArray copy shares the texts of its strings).
juce::StringArray choicesOf(const ParamDef& def)
{
    static const auto made = [] {
        std::array<juce::StringArray, row::echo_division + 1> table;
        for (size_t id = 0; id < table.size(); ++id)
            table[id] = makeChoices(static_cast<int32_t>(id));
        return table;
    }();
    if (def.id < 0 || static_cast<size_t>(def.id) >= made.size())
        return makeChoices(def.id);
    return made[static_cast<size_t>(def.id)];
}

} // namespace

ChoiceParam::ChoiceParam(const juce::ParameterID& id, const juce::String& name, const juce::String& shortLabel,
                         const ParamDef& def)
    : juce::AudioParameterChoice(id, name, choicesOf(def), def.defaultValue),
      shortLabel(shortLabel)
{
}

juce::String ChoiceParam::getName(int maximumStringLength) const
{
    return nameForLength(AudioParameterChoice::getName(1024), shortLabel, maximumStringLength);
}

} // namespace zarvo::host
