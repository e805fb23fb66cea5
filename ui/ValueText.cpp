/*
 * Paints a parameter's value as text, alone or after a caption. With a caption the two parts are
 * measured first and placed as one block, because each has its own colour and needs its own draw
 * call.
 */
#include "ui/ValueText.h"

#include "ui/Fonts.h"
#include "ui/TextDrawing.h"

namespace ui {

ValueText::ValueText(Context& ctx, int channelIndex, int id, juce::String text)
    : ParamControl(ctx, channelIndex, id), caption(std::move(text))
{
}

juce::String ValueText::valueText() const
{
    // An unset std::function tests false; calling it would throw.
    return formatter ? formatter(value()) : ParamControl::valueText();
}

void ValueText::paint(juce::Graphics& g)
{
    if (getParam() == nullptr)
        return;
    const auto font = textFont(fontHeight, bold, 0.045f);
    const auto v = valueText();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (caption.isEmpty()) {
        g.setColour(dimmed(hover ? hoverColour : valueColour));
        drawFittedText(g, v, { 0.0f, 0.0f, w, h }, font, justification);
        return;
    }

    const float lw = font.getStringWidthFloat(caption + " ");
    const float vw = font.getStringWidthFloat(v);
    float x = 0.0f;
    // With a width of 100, a caption of 40 and a value of 30, the block starts at 30 when
    // right-justified and at 15 when centred. Both parts are then drawn left-justified, since x
    // already holds the justification.
    if (justification.testFlags(juce::Justification::right))
        x = w - lw - vw;
    else if (justification.testFlags(juce::Justification::horizontallyCentred))
        x = w / 2.0f - (lw + vw) / 2.0f;
    g.setColour(dimmed(hover ? hoverColour : labelColour));
    drawFittedText(g, caption, { x, 0.0f, lw, h }, font, juce::Justification::centredLeft);
    g.setColour(dimmed(valueColour));
    // At least vw wide, so a value that runs past the control is not squeezed.
    drawFittedText(g, v, { x + lw, 0.0f, juce::jmax(w - x - lw, vw), h }, font, juce::Justification::centredLeft);
}

} // namespace ui
