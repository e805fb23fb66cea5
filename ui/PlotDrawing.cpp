/*
 * Stateless helpers that draw a plot's frame, grid and markers from the values passed in.
 * drawPlotFrame divides the bounds into a curve area and a label strip, and drawGridColumn takes
 * that pair, handing the strip on to drawAxisLabel. drawMarker paints a tick and asks
 * markerLabelBox for a label position, which probes the curve through the caller's function.
 */
#include "ui/PlotDrawing.h"

#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <array>

namespace ui {
namespace {

constexpr float labelTracking = 0.045f;
constexpr float markerBoxHeight = 14.0f;

juce::Font axisFont() { return textFont(11.5f, false, labelTracking); }
juce::Font markerFont() { return textFont(12.0f, true, labelTracking); }

// Whether the curve stays out of the box (with 3 pixels above and below) along its width.
bool clearOfCurve(juce::Rectangle<float> box, const CurveYFunction& curveY)
{
    // Samples every 2 pixels from 2 pixels left of the box to 2 pixels right, so a 40 pixel box
    // costs 23 curve calls. A NaN y fails both comparisons and counts as clear.
    for (float sx = box.getX() - 2.0f; sx <= box.getRight() + 2.0f; sx += 2.0f) {
        const float y = curveY(sx);
        if (y >= box.getY() - 3.0f && y <= box.getBottom() + 3.0f)
            return false;
    }
    return true;
}

} // namespace

juce::Colour withAlphaFraction(juce::Colour colour, float alpha)
{
    // The limits are applied before the cast because a byte would wrap: 1.2 * 255 = 306 would end
    // up as 50.
    const int byte = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt(alpha * 255.0f);
    return colour.withAlpha(static_cast<juce::uint8>(byte));
}

juce::Colour gridColour() { return theme::colour(1).withAlpha(static_cast<juce::uint8>(0x24)); }

PlotFrame drawPlotFrame(juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title)
{
    // Bounds lower than 1 pixel shrink the line too, so the rest does not go negative.
    const float line = std::min(bounds.getHeight(), 1.0f);
    g.setColour(theme::colour(5));
    g.fillRect(bounds.withHeight(line));
    const float top = bounds.getY() + line;
    const float rest = bounds.getHeight() - line;

    g.setColour(theme::colour(2));
    drawFittedText(g, title, juce::Rectangle<float>(bounds.getX(), top + 4.0f, bounds.getWidth(), 15.0f),
                   textFont(12.0f, false, labelTracking), juce::Justification::topRight);

    const float strip = std::min(rest, 15.0f);
    // For bounds 200 high at y 0, the plot runs from 23 to 183 and the labels from 185 to 200, a
    // gap of 2. At 40 or less the plot height stops at 0.
    return {{bounds.getX(), top + 22.0f, bounds.getWidth(), std::max(rest - 15.0f - 22.0f - 2.0f, 0.0f)},
            {bounds.getX(), top + rest - strip, bounds.getWidth(), strip}};
}

void drawAxisLabel(juce::Graphics& g, juce::Rectangle<float> strip, float x, const juce::String& text)
{
    const juce::Font font = axisFont();
    const float width = font.getStringWidthFloat(text) + 2.0f;
    float left = x - width / 2.0f;
    if (left + width > strip.getRight())
        left = strip.getRight() - width;
    // Checked last so that a label wider than the strip starts at its left edge and runs over on
    // the right.
    if (left < strip.getX())
        left = strip.getX();
    g.setColour(theme::colour(2));
    drawFittedText(g, text, juce::Rectangle<float>(left, strip.getY() + 1.0f, width, strip.getHeight() - 1.0f), font,
                   juce::Justification::centred);
}

void drawGridColumn(juce::Graphics& g, const PlotFrame& frame, float x, const juce::String& label)
{
    // The label gets the rounded x as well, so it stays centred on the line as drawn.
    const auto column = static_cast<float>(juce::roundToInt(x));
    g.setColour(gridColour());
    g.fillRect(juce::Rectangle<float>(column, frame.plot.getY(), 1.0f, frame.plot.getHeight()));
    drawAxisLabel(g, frame.labels, column, label);
}

juce::Rectangle<float> markerLabelBox(juce::Rectangle<float> plot, juce::Point<float> point, float width,
                                      const CurveYFunction& curveY)
{
    // Offsets from the point to the box's top-left corner. -19 is the box height of 14 plus a gap
    // of 5, so it depends on markerBoxHeight.
    const std::array<juce::Point<float>, 4> offsets{{
        {6.0f, -19.0f},
        {-6.0f - width, -19.0f},
        {6.0f, 5.0f},
        {-6.0f - width, 5.0f},
    }};
    const auto place = [&](juce::Point<float> offset) {
        // The left and top limits win over the right and bottom ones.
        const float bx = std::max(plot.getX(), std::min(point.x + offset.x, plot.getRight() - width));
        const float by = std::max(plot.getY(), std::min(point.y + offset.y, plot.getBottom() - markerBoxHeight));
        return juce::Rectangle<float>(bx, by, width, markerBoxHeight);
    };
    // The curve test runs on the box after it is pushed inside the plot, since that is where the
    // text lands.
    for (const auto offset : offsets)
        if (const auto box = place(offset); clearOfCurve(box, curveY))
            return box;
    return place(offsets[0]);
}

void drawMarker(juce::Graphics& g, juce::Rectangle<float> plot, juce::Point<float> point, const juce::String& text,
                const CurveYFunction& curveY, float alpha)
{
    const juce::Colour colour = withAlphaFraction(theme::colour(1), alpha);
    g.setColour(colour);
    g.fillRect(juce::Rectangle<float>(point.x - 1.0f, point.y - 5.0f, 2.0f, 10.0f));

    const juce::Font font = markerFont();
    const auto box = markerLabelBox(plot, point, font.getStringWidthFloat(text) + 2.0f, curveY);
    drawFittedText(g, text, box, font, juce::Justification::centredLeft);
}

} // namespace ui
