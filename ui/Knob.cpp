/*
 * Draws the arc knob and splits its value text into number and unit. paint() works from top to
 * bottom: the arcs fill a square of the knob's diameter, the caption follows, then the value. The
 * value goes through the split layout only when that is switched on and the text really ends in a
 * unit; otherwise it is drawn as one centred text. valueArea() repeats the same vertical sums, so
 * a change to the spacing must be made in both places.
 */
#include "ui/Knob.h"

#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"

namespace ui {
namespace {

constexpr float sweep = juce::MathConstants<float>::pi * 0.75f; // 135 degrees either side of twelve o'clock
constexpr float captionGap = 4.0f;
constexpr float unitGap = 3.0f;
constexpr float unitScale = 0.75f;
constexpr const char* unitCharacters = "kHzmsdB";

// Angles are in radians, clockwise from twelve o'clock, so -sweep is the left end and +sweep the
// right end.
void strokeArc(juce::Graphics& g, float cx, float cy, float r, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc(cx, cy, r, r, 0.0f, from, to, true);
    g.strokePath(arc, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

juce::Font valueFont(float height)
{
    return textFont(height, false, 0.045f);
}

} // namespace

std::optional<std::pair<juce::String, juce::String>> splitNumberAndUnit(const juce::String& text)
{
    const int n = text.lastIndexOfChar(' ');
    const auto unit = text.substring(n + 1);
    // n is -1 without a space and 0 when the only space leads the text; both leave no number. The
    // empty check is needed as well, because an empty unit contains no wrong letter.
    if (n < 1 || unit.isEmpty() || !unit.containsOnly(unitCharacters))
        return std::nullopt;
    return std::make_pair(text.substring(0, n), unit);
}

Knob::Knob(Context& ctx, int channelIndex, int id, float diameter)
    : ParamControl(ctx, channelIndex, id), size(diameter)
{
    label = Context::shortLabel(id);
}

// With a diameter of 60 and the default fonts the area runs from 79 to 99, which takes in the
// value text that paint() starts at 81.
juce::Rectangle<int> Knob::valueArea() const
{
    return { 0, static_cast<int>(size + captionGap + labelFontHeight + 3.0f), getWidth(),
             static_cast<int>(valueFontHeight + 6.0f) };
}

bool Knob::handleClick(const juce::MouseEvent&)
{
    return false;
}

void Knob::paint(juce::Graphics& g)
{
    if (getParam() == nullptr)
        return;
    paintArcs(g);

    const auto w = static_cast<float>(getWidth());
    g.setColour(dimmed(hover ? 1 : 2));
    drawFittedText(g, labelText(), { 0.0f, size + captionGap, w, labelFontHeight + 3.0f }, valueFont(labelFontHeight),
                   juce::Justification::centred);
    paintValue(g, valueText(), size + captionGap + labelFontHeight + 5.0f);
}

void Knob::paintArcs(juce::Graphics& g)
{
    const float t = size >= 80.0f ? 8.0f : 6.0f;
    const float cx = static_cast<float>(getWidth()) / 2.0f;
    const float cy = size / 2.0f;
    // Half the stroke lies outside the radius, so taking off t / 2 keeps the outer edge within the
    // diameter.
    const float r = size / 2.0f - t / 2.0f;
    const int range = maxValue();
    // A range of 0 would divide by zero, so the knob then shows its minimum.
    const float p = range >= 1 ? static_cast<float>(value()) / static_cast<float>(range) : 0.0f;

    g.setColour(dimmed(6));
    strokeArc(g, cx, cy, r, -sweep, sweep, t);

    // Value 30 of 40 gives p = 0.75 and an angle of 67.5 degrees: a bipolar arc runs there from
    // the top, a normal one from -135 degrees.
    const float a0 = bipolar ? 0.0f : -sweep;
    const float a = p * 2.0f * sweep - sweep;
    g.setColour(dimmed(1));
    // Below the middle a bipolar value lies left of its start, hence the sorted ends. At the start
    // itself there is no arc to draw, so a bipolar knob shows a small tick at the top instead.
    if (std::abs(a - a0) > 0.001f)
        strokeArc(g, cx, cy, r, juce::jmin(a, a0), juce::jmax(a, a0), t);
    else if (bipolar)
        g.fillRect(juce::Rectangle<float>(cx - 1.0f, cy - r - t / 2.0f, 2.0f, t));
}

void Knob::paintValue(juce::Graphics& g, const juce::String& text, float top)
{
    g.setColour(dimmed(1));
    if (splitUnit && paintSplitValue(g, text, top))
        return;
    drawFittedText(g, text, { 0.0f, top, static_cast<float>(getWidth()), valueFontHeight + 4.0f },
                   valueFont(valueFontHeight), juce::Justification::centred);
}

// Number and a smaller unit on one baseline, shrunk a little and then squeezed to fit.
bool Knob::paintSplitValue(juce::Graphics& g, const juce::String& text, float top)
{
    const auto split = splitNumberAndUnit(text);
    if (!split)
        return false;
    const auto& number = split->first;
    const auto& unit = split->second;

    const auto w = static_cast<float>(getWidth());
    auto widthAt = [&](float m) {
        return valueFont(m).getStringWidthFloat(number) + unitGap + valueFont(m * unitScale).getStringWidthFloat(unit);
    };
    // The height drops in half pixel steps by 2 at most, from 14 to 12 by default; a width that is
    // still too large is left to the horizontal squeeze.
    float m = valueFontHeight;
    while (widthAt(m) > w) {
        m -= 0.5f;
        if (m <= valueFontHeight - 2.0f)
            break;
    }
    // With 40 pixels of room and a text of 50 the scale is 38 / 50 = 0.76; it never goes below
    // 0.75, and a text too wide even then starts at the left edge.
    const float s = juce::jlimit(0.75f, 1.0f, (w - 2.0f) / widthAt(m));
    const auto numberFont = valueFont(m).withHorizontalScale(s);
    const auto unitFont = valueFont(m * unitScale).withHorizontalScale(s);
    const float numberWidth = numberFont.getStringWidthFloat(number);
    const float total = numberWidth + unitGap * s + unitFont.getStringWidthFloat(unit);
    const float x = juce::jmax(0.0f, (w - total) / 2.0f);
    const int baseline = juce::roundToInt(top + valueFontHeight);

    g.setFont(numberFont);
    g.drawSingleLineText(number, juce::roundToInt(x), baseline);
    g.setFont(unitFont);
    g.drawSingleLineText(unit, juce::roundToInt(x + numberWidth + unitGap * s), baseline);
    return true;
}

} // namespace ui
