#include "processor/ChoiceParam.h"

#include "processor/ChoiceNames.h"
#include "processor/HostParamLayout.h"

namespace zarvo::host {
namespace {

juce::StringArray choicesOf(const ParamDef& def)
{
    juce::StringArray choices;
    for (const auto& choice : choiceNames(def.id))
        choices.add(juce::String::fromUTF8(choice.data(), static_cast<int>(choice.size())));
    return choices;
}

} // namespace

ChoiceParam::ChoiceParam(const juce::ParameterID& id, const juce::String& name, const ParamDef& def)
    : juce::AudioParameterChoice(id, name, choicesOf(def), def.defaultValue),
      shortLabel(juce::String::fromUTF8(def.shortLabel.data(), static_cast<int>(def.shortLabel.size())))
{
}

juce::String ChoiceParam::getName(int maximumStringLength) const
{
    return nameForLength(AudioParameterChoice::getName(1024), shortLabel, maximumStringLength);
}

} // namespace zarvo::host
