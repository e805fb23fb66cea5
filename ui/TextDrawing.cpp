#include "ui/TextDrawing.h"

#include <algorithm>

namespace ui {

void drawFittedText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    const juce::Font& font, juce::Justification justification)
{
    g.setFont(font);
    const float width = font.getStringWidthFloat(text);
    if (width <= area.getWidth() + 0.5f) {
        g.drawText(text, area, justification, false);
        return;
    }
    const float squeeze = std::max(area.getWidth() / width, 0.8f);
    g.setFont(font.withHorizontalScale(font.getHorizontalScale() * squeeze));
    g.drawText(text, area, justification, true);
}

void drawChevron(juce::Graphics& g, juce::Rectangle<float> area, bool forward, juce::Colour colour)
{
    // Drawn on a 12 x 12 grid of units u, centred in the area.
    const float u = std::min(area.getWidth(), area.getHeight()) / 12.0f;
    const auto square = juce::Rectangle<float>(12.0f * u, 12.0f * u).withCentre(area.getCentre());
    const float x0 = square.getX();
    const float y0 = square.getY();
    const float tipX = forward ? x0 + 9.0f * u : x0 + 3.0f * u;
    const float endX = forward ? x0 + 4.0f * u : x0 + 8.0f * u;

    juce::Path path;
    path.startNewSubPath(endX, y0 + u);
    path.lineTo(tipX, y0 + 6.0f * u);
    path.lineTo(endX, y0 + 11.0f * u);
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(1.8f * u, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace ui
