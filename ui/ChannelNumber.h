#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui {

// The big channel numbers of the channel page and the kit columns: one line in the
// display face, left-aligned on a baseline.
void drawChannelNumber(juce::Graphics& g, const juce::String& text, float x, float baselineY, float height,
                       juce::Colour colour);

} // namespace ui
