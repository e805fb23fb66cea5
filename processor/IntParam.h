#pragma once

#include "processor/ParamDef.h"
#include "processor/ValueModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace zarvo::host {

// A host parameter of whole steps 0..maximum whose texts come from the value model,
// read with its channel's conversion context at the moment of conversion.
class IntParam : public juce::AudioParameterInt {
public:
    using Context = std::function<ConversionContext()>;

    IntParam(const juce::ParameterID& id, const juce::String& name, const ParamDef& def, Context context);

    juce::String getName(int maximumStringLength) const override;

    // Whole steps: hosts should offer the steps, not a continuous range.
    bool isDiscrete() const override { return true; }

private:
    juce::String shortLabel;
};

} // namespace zarvo::host
