#pragma once

#include "ui/ParamControl.h"

#include <optional>
#include <utility>

namespace ui {

// A value text split into its number and a trailing unit made only of the letters of
// "kHzmsdB" ("2.40 kHz" gives "2.40" and "kHz"); nothing for "OFF" or "LEVEL 3".
std::optional<std::pair<juce::String, juce::String>> splitNumberAndUnit(const juce::String& text);

// An arc knob with its caption and value text below it. Dragging anywhere changes the
// value; a click on the value text opens the text entry.
class Knob : public ParamControl {
public:
    Knob(Context& context, int channel, int controlId, float size);

    // The value arc starts at the top instead of the left end.
    bool bipolar = false;
    // Knob diameter in pixels.
    float size;
    float labelFontHeight = 12.0f;
    float valueFontHeight = 14.0f;
    // Draw a trailing unit ("kHz", "ms", "dB") smaller than the number.
    bool splitUnit = false;

    juce::Rectangle<int> valueArea() const override;
    bool handleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    void paintArcs(juce::Graphics& g);
    void paintValue(juce::Graphics& g, const juce::String& text, float top);
    bool paintSplitValue(juce::Graphics& g, const juce::String& text, float top);
};

} // namespace ui
