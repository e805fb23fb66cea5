/*
 * Translates between the host's 0..1 values and integer steps through the parameter's own range.
 */
#include "processor/ParamAccess.h"

namespace zarvo::host {

int getIntValue(const juce::RangedAudioParameter* param)
{
    if (param == nullptr)
        return 0;
    const float normalised = juce::jlimit(0.0f, 1.0f, param->getValue());
    const auto& range = param->getNormalisableRange();
    return juce::roundToInt(range.snapToLegalValue(range.convertFrom0to1(normalised)));
}

void setIntValue(juce::RangedAudioParameter* param, int value)
{
    if (param == nullptr || getIntValue(param) == value)
        return;
    const auto& range = param->getNormalisableRange();
    // Snapping also limits the value: for a range of 0..127, a step of 200 becomes 127 and is sent
    // as 1.0.
    param->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(static_cast<float>(value))));
}

} // namespace zarvo::host
