/*
 * Fits single lines of text into given boxes and draws the small badge and chevron shapes.
 * drawBadge sends its text through drawFittedText, so a badge that is too narrow squeezes its text
 * first. It shares badgeFont with badgeWidth, so a measured width matches what is painted.
 */
#include "ui/TextDrawing.h"

#include "ui/Fonts.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace ui {

void drawFittedText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    const juce::Font& font, juce::Justification justification)
{
    g.setFont(font);
    const float width = font.getStringWidthFloat(text);
    // Half a unit of slack lets a text that measures a hair too wide be drawn unsqueezed.
    if (width <= area.getWidth() + 0.5f) {
        g.drawText(text, area, justification, false);
        return;
    }
    // In a 100 wide area a 110 wide text is scaled by 0.91 and fits. A 150 wide one stops at 0.8,
    // still takes 120 and gets the ellipsis.
    const float squeeze = std::max(area.getWidth() / width, 0.8f);
    g.setFont(font.withHorizontalScale(font.getHorizontalScale() * squeeze));
    g.drawText(text, area, justification, true);
}

namespace {

juce::Font badgeFont()
{
    return textFont(11.5f, true, 0.08f);
}

} // namespace

void drawBadge(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, juce::Colour textColour,
               bool filled, int fill)
{
    const auto& colours = theme::colours();
    if (filled) {
        g.setColour(colours[static_cast<size_t>(std::clamp(fill, 0, theme::numColours - 1))]);
        g.fillRect(area);
        g.setColour(textColour);
    } else {
        g.setColour(colours[2]);
        g.drawRect(area, 1.0f);
    }
    drawFittedText(g, text, area, badgeFont(), juce::Justification::centred);
}

float badgeWidth(const juce::String& text)
{
    // Rounded up plus 12, which leaves about 6 on each side of the centred text.
    return std::ceil(badgeFont().getStringWidthFloat(text)) + 12.0f;
}

void drawChevron(juce::Graphics& g, juce::Rectangle<float> area, bool forward, juce::Colour colour)
{
    // Drawn on a 12 x 12 grid of units u, centred in the area.
    const float u = std::min(area.getWidth(), area.getHeight()) / 12.0f;
    const auto square = juce::Rectangle<float>(12.0f * u, 12.0f * u).withCentre(area.getCentre());
    const float x0 = square.getX();
    const float y0 = square.getY();
    // The two directions mirror each other on the grid: tip at 9 and ends at 4, or tip at 3 and
    // ends at 8.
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
