/*
 * Makes a piece of text work as a button. Whether it is enabled is asked of the predicate at each
 * click and each paint, not stored. A change in the answer causes no repaint by itself: refresh()
 * has to be called to compare it with the state it saw last.
 */
#include "ui/ActionText.h"

#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/AsciiCase.h"

namespace ui {

ActionText::ActionText(juce::String caption, std::function<void()> action)
    : text(std::move(caption)), onClick(std::move(action))
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

bool ActionText::isActionEnabled() const
{
    return !enabledFunction || enabledFunction();
}

void ActionText::refresh()
{
    const bool enabled = isActionEnabled();
    // The remembered state starts empty, so the first call repaints whatever the predicate says.
    if (shownEnabled == enabled)
        return;
    shownEnabled = enabled;
    repaint();
}

juce::Font ActionText::font() const
{
    return textFont(fontHeight, bold, 0.045f);
}

int ActionText::preferredWidth() const
{
    // Measured in capitals because paint() draws capitals, then rounded up with 2 pixels to spare:
    // 41.3 gives 44.
    return static_cast<int>(std::ceil(font().getStringWidthFloat(toUpperAscii(text)))) + 2;
}

void ActionText::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void ActionText::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void ActionText::mouseUp(const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    // A press that turned into a drag, or was released outside the text, is no click.
    if (e.mods.isRightButtonDown() || !getLocalBounds().contains(at) || e.mouseWasDraggedSinceMouseDown()
        || !isActionEnabled() || !onClick)
        return;
    onClick();
}

void ActionText::paint(juce::Graphics& g)
{
    const bool enabled = isActionEnabled();
    auto c = theme::colours()[static_cast<size_t>(colour)];
    // The hover colour is for enabled text; disabled text keeps 45 % of its own alpha, so 255
    // becomes 115.
    if (enabled && isMouseOver())
        c = theme::colours()[1];
    else if (!enabled)
        c = c.withAlpha(static_cast<juce::uint8>(juce::jmin(255, juce::roundToInt(c.getAlpha() * 0.45))));
    g.setColour(c);
    drawFittedText(g, toUpperAscii(text), getLocalBounds().toFloat(), font(), justification);
}

} // namespace ui
