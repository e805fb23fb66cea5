#pragma once

#include "processor/ParamDef.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zarvo::host {

// A host parameter whose values are named by its row's choice list. Hosts that ask
// for a short name get the row's short label.
class ChoiceParam : public juce::AudioParameterChoice {
public:
    ChoiceParam(const juce::ParameterID& id, const juce::String& name, const juce::String& shortLabel,
                const ParamDef& def);

    juce::String getName(int maximumStringLength) const override;

private:
    juce::String shortLabel;
};

} // namespace zarvo::host
