#pragma once

#include "processor/HostParamLayout.h"
#include "processor/ParamDef.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zarvo::host {

// A host parameter of whole steps 0..maximum whose texts come from the value model,
// read with its channel's conversion context at the moment of conversion.
class IntParam : public juce::AudioParameterInt {
public:
    // `context` is asked for the context of `channel` (-1 for a global row); an empty
    // one gives the all-zero context.
    IntParam(const juce::ParameterID& id, const juce::String& name, const juce::String& shortLabel,
             const ParamDef& def, ContextSource context, int channel);

    juce::String getName(int maximumStringLength) const override;

    // Whole steps: hosts should offer the steps, not a continuous range.
    bool isDiscrete() const override { return true; }

private:
    ConversionContext currentContext() const;
    juce::String textOf(int value) const;
    int valueOf(const juce::String& text) const;

    juce::String shortLabel;
    int32_t id;
    int32_t maximum;
    ContextSource context;
    int channel;
};

} // namespace zarvo::host
