/*
 * Draws one line of text in the display face, with its left edge and baseline rounded to whole
 * pixels.
 */
#include "ui/ChannelNumber.h"

#include "ui/Fonts.h"

namespace ui {

void drawChannelNumber(juce::Graphics& g, const juce::String& text, float x, float baselineY, float height,
                       juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(displayFont(height, -0.02f));
    g.drawSingleLineText(text, juce::roundToInt(x), juce::roundToInt(baselineY));
}

} // namespace ui
