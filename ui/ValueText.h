#pragma once

#include "ui/ParamControl.h"

#include <functional>

namespace ui {

// A caption followed by the value, on one line. The colours are palette entries, so a
// theme change recolours the text.
class ValueText : public ParamControl {
public:
    ValueText(Context& context, int channel, int controlId, juce::String caption);

    juce::String caption;
    float fontHeight = 14.0f;
    int valueColour = 1;
    int labelColour = 2;
    // The caption's colour while hovered (the value's when there is no caption).
    int hoverColour = 1;
    juce::Justification justification = juce::Justification::centredLeft;
    bool bold = false;
    // Replaces the value text when set.
    std::function<juce::String(int)> formatter;

    juce::String valueText() const override;
    void paint(juce::Graphics& g) override;
};

} // namespace ui
