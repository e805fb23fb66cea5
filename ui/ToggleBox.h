#pragma once

#include "ui/ParamControl.h"

namespace ui {

// An on/off box with its caption inside. A click toggles; a double click toggles twice
// and never resets.
class ToggleBox : public ParamControl {
public:
    ToggleBox(Context& context, int channel, int controlId, juce::String caption);

    juce::String caption;
    float fontHeight = 14.0f;

    int preferredWidth() const;

    bool handleClick(const juce::MouseEvent& e) override;
    bool resetsOnDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
};

} // namespace ui
