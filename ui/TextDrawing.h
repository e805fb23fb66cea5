#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui {

// One middle dot (U+00B7); composite texts join their parts with a blank on each side of it.
inline const juce::String separatorDot = juce::String::charToString(static_cast<juce::juce_wchar>(0x00B7));

// Draws one line of text in the area. A text that is too wide is first squeezed
// horizontally, down to 80 % of its width, and only then cut with an ellipsis.
void drawFittedText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    const juce::Font& font, juce::Justification justification);

// A small label in a box: filled with the palette entry `fill` and written in textColour,
// or, when not filled, outlined and written in the secondary text colour.
void drawBadge(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, juce::Colour textColour,
               bool filled, int fill);
// The width a badge needs for its text.
float badgeWidth(const juce::String& text);

// A chevron pointing right (forward) or left, centred in the area and scaled to its
// shorter side.
void drawChevron(juce::Graphics& g, juce::Rectangle<float> area, bool forward, juce::Colour colour);

} // namespace ui
