#include "processor/ChoiceParam.h"

#include "processor/ChoiceNames.h"
#include "processor/HostParamLayout.h"

#include <map>
#include <mutex>

namespace zarvo::host {
namespace {

juce::StringArray makeChoices(const ParamDef& def)
{
    juce::StringArray choices;
    for (const auto& choice : choiceNames(def.id))
        choices.add(juce::String::fromUTF8(choice.data(), static_cast<int>(choice.size())));
    return choices;
}

// A row's choice texts, made once per process: every instance's parameters of the row
// share them (a StringArray copy shares the texts of its strings).
juce::StringArray choicesOf(const ParamDef& def)
{
    static std::mutex mutex;
    static std::map<int32_t, juce::StringArray> made;
    const std::lock_guard scope { mutex };
    auto found = made.find(def.id);
    if (found == made.end())
        found = made.emplace(def.id, makeChoices(def)).first;
    return found->second;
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
