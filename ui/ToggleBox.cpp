/*
 * Shows a parameter as a box that is filled when the value is not 0 and outlined when it is. A
 * click writes the opposite state through setValueAsEdit, and paint reads the value afresh each
 * time, so the box keeps no on/off state of its own.
 */
#include "ui/ToggleBox.h"

#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

namespace ui {

ToggleBox::ToggleBox(Context& ctx, int channelIndex, int id, juce::String text)
    : ParamControl(ctx, channelIndex, id), caption(std::move(text))
{
}

int ToggleBox::preferredWidth() const
{
    // Measured with the same font as paint uses, so fontHeight must be set before the width is
    // asked for.
    return static_cast<int>(std::ceil(textFont(fontHeight, true, 0.045f).getStringWidthFloat(caption))) + 16;
}

bool ToggleBox::handleClick(const juce::MouseEvent&)
{
    // Any value other than 0 counts as on and goes to 0.
    setValueAsEdit(value() == 0 ? 1 : 0);
    return true;
}

bool ToggleBox::resetsOnDoubleClick(const juce::MouseEvent&)
{
    return false;
}

void ToggleBox::paint(juce::Graphics& g)
{
    if (getParam() == nullptr)
        return;
    const auto& palette = theme::colours();
    const auto bounds = getLocalBounds();
    if (value() != 0) {
        g.setColour(palette[1]);
        g.fillRect(bounds);
        g.setColour(silentColour());
    } else {
        g.setColour(palette[hover ? 1 : 2]);
        g.drawRect(bounds, 1);
        g.setColour(palette[1]);
    }
    drawFittedText(g, caption, bounds.toFloat(), textFont(fontHeight, true, 0.045f), juce::Justification::centred);
}

} // namespace ui
