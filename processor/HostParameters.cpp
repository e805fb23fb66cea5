/*
 * Implements the choice and integer parameters and two helpers that read and write a parameter as
 * a whole step. An IntParam turns values into text and back through the value model, fetching its
 * context anew for each conversion. The helpers go through the parameter's own range, so their
 * callers need not handle normalised values.
 */
#include "processor/HostParameters.h"

namespace zarvo::host {
namespace {

juce::String nameOrLabel(const juce::String& name, const juce::String& shortLabel, int maximumStringLength)
{
    const auto full = name.substring(0, 1024);
    if (full.length() > maximumStringLength)
        return shortLabel.substring(0, maximumStringLength);
    return full;
}

juce::AudioParameterIntAttributes intAttributes(const ParamDef& row, std::function<ConversionContext()> context)
{
    // The two lambdas outlive this call, so they hold copies of the id, the maximum and the
    // context callback and do not refer to the row.
    const int id = row.id;
    const int maximum = row.maximum;
    return juce::AudioParameterIntAttributes {}
        .withStringFromValueFunction([id, context](int value, int) {
            return juce::String(valueToText(id, value, context()));
        })
        .withValueFromStringFunction([id, maximum, context](const juce::String& text) {
            return textToValue(id, maximum, text.toStdString(), context());
        });
}

} // namespace

ChoiceParam::ChoiceParam(const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                         int defaultIndex, juce::String label)
    : juce::AudioParameterChoice(juce::ParameterID { id, 1 }, name, choices, defaultIndex)
    , shortLabel(std::move(label))
{
}

juce::String ChoiceParam::getName(int maximumStringLength) const
{
    return nameOrLabel(name, shortLabel, maximumStringLength);
}

IntParam::IntParam(const juce::String& id, const juce::String& name, const ParamDef& row, juce::String label,
                   std::function<ConversionContext()> context)
    : juce::AudioParameterInt(juce::ParameterID { id, 1 }, name, 0, row.maximum, row.defaultValue,
                              intAttributes(row, std::move(context)))
    , shortLabel(std::move(label))
{
}

juce::String IntParam::getName(int maximumStringLength) const
{
    return nameOrLabel(name, shortLabel, maximumStringLength);
}

int getIntValue(const juce::RangedAudioParameter* param)
{
    if (param == nullptr)
        return 0;
    // In a range of 0 to 127 a normalised 0.25 becomes 31.75 and snaps to step 32.
    const float normalised = juce::jlimit(0.0f, 1.0f, param->getValue());
    const auto& range = param->getNormalisableRange();
    return juce::roundToInt(range.snapToLegalValue(range.convertFrom0to1(normalised)));
}

void setIntValue(juce::RangedAudioParameter* param, int value)
{
    // An unchanged step returns early, so the host is not notified of a change that did not
    // happen.
    if (param == nullptr || getIntValue(param) == value)
        return;
    const auto& range = param->getNormalisableRange();
    // Snapping comes before normalising, so for an IntParam with maximum 127 a value of 200 is
    // sent as 127.
    param->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(static_cast<float>(value))));
}

} // namespace zarvo::host
