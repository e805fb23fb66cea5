#pragma once

#include "processor/ParamDefs.h"
#include "processor/ValueModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace zarvo::host {

// A choice parameter that offers its short label to hosts with little room.
class ChoiceParam : public juce::AudioParameterChoice {
public:
    ChoiceParam(const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                int defaultIndex, juce::String shortLabel);
    juce::String getName(int maximumStringLength) const override;

private:
    juce::String shortLabel;
};

// An integer parameter whose texts come from the value model, read in the context of
// its channel's filter type, attack mode and distortion type at call time.
class IntParam : public juce::AudioParameterInt {
public:
    IntParam(const juce::String& id, const juce::String& name, const ParamDef& row, juce::String shortLabel,
             std::function<ConversionContext()> context);
    juce::String getName(int maximumStringLength) const override;
    bool isDiscrete() const override { return true; }

private:
    juce::String shortLabel;
};

// The parameter's value as an integer step: normalised value clamped to 0..1,
// through its range, snapped and rounded.
int getIntValue(const juce::RangedAudioParameter* param);

// Sets a parameter to an integer step, notifying the host, only when it differs.
void setIntValue(juce::RangedAudioParameter* param, int value);

} // namespace zarvo::host
