/*
 * Shows the parameter held in the context as last touched. refresh compares a text key with the
 * one last painted and asks for a repaint only on a difference, so changes appear once it is
 * called. paint builds the value text afresh, splits off a unit, finds a font size that fits and
 * draws both parts on one baseline.
 */
#include "ui/Readout.h"

#include "processor/ParamAccess.h"
#include "ui/AsciiCase.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace ui {
namespace {

juce::String parameterName(const juce::RangedAudioParameter& p) { return p.getName(128); }

} // namespace

// The box only displays, so clicks pass through to whatever lies behind it.
Readout::Readout(Context& ctx) : context(ctx) { setInterceptsMouseClicks(false, false); }

juce::String Readout::valueText() const
{
    const auto* p = context.lastParam;
    if (p == nullptr)
        return {};
    const int u = zarvo::host::getIntValue(p);
    const auto text = p->getText(p->convertTo0to1(static_cast<float>(u)), 64);
    return valueDescription(context.lastControlId, u, text);
}

juce::String Readout::captionText() const
{
    const auto* p = context.lastParam;
    return p == nullptr ? juce::String("LAST TOUCHED")
                        : "LAST TOUCHED " + separatorDot + " " + toUpperAscii(parameterName(*p));
}

void Readout::refresh()
{
    const auto* p = context.lastParam;
    // The name is part of the key so that touching another parameter with the same value text
    // still repaints.
    const auto text = p == nullptr ? juce::String() : parameterName(*p) + "|" + valueText();
    if (text == painted)
        return;
    painted = text;
    repaint();
}

Readout::Split Readout::splitUnit(const juce::String& text)
{
    // Only a last word of up to 4 characters with a letter in it counts as a unit: "3 / 4" stays
    // whole because "4" has no letter. A blank at index 0 is ignored, as the number would be
    // empty.
    const int blank = text.lastIndexOfChar(' ');
    if (blank >= 1) {
        const auto unit = text.substring(blank + 1);
        const bool hasLetter = unit.containsAnyOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        if (unit.length() <= 4 && hasLetter)
            return {text.substring(0, blank), unit};
    }
    return {text, {}};
}

float Readout::textWidth(const Split& value, float size)
{
    float width = displayFont(size, 0.0f).getStringWidthFloat(value.number);
    // The gap of 6 and the half-size font must match those in paint, or the fitted size would be
    // wrong.
    if (value.unit.isNotEmpty())
        width += 6.0f + displayFont(size / 2.0f, 0.0f).getStringWidthFloat(value.unit);
    return width;
}

float Readout::fittedSize(const Split& value, float width)
{
    float size = 34.0f;
    // At 12 the loop ends even if the text is still too wide.
    while (size > 12.0f && textWidth(value, size) > width)
        size -= 1.0f;
    return size;
}

void Readout::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    g.setColour(theme::colour(2));
    g.fillRect(0.0f, 0.0f, w, std::min(static_cast<float>(getHeight()), 1.0f));
    drawFittedText(g, captionText(), {0.0f, 13.0f, w, 15.0f}, textFont(12.0f, false, 0.045f),
                   juce::Justification::centredLeft);
    if (context.lastParam == nullptr)
        return;

    const auto value = splitUnit(valueText());
    const float size = fittedSize(value, w);
    const auto numberFont = displayFont(size, 0.0f);
    // The baseline rises as the font shrinks: 68 at size 34, 47 at size 12.
    const int baseline = juce::roundToInt(0.95f * size + 36.0f);
    g.setColour(theme::colour(1));
    g.setFont(numberFont);
    g.drawSingleLineText(value.number, 0, baseline);
    if (value.unit.isNotEmpty()) {
        g.setFont(displayFont(size / 2.0f, 0.0f));
        g.drawSingleLineText(value.unit, juce::roundToInt(numberFont.getStringWidthFloat(value.number) + 6.0f), baseline);
    }
}

} // namespace ui
