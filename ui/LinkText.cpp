#include "ui/LinkText.h"

#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

namespace ui {

// The address is the build's own constant, never text from a file, the network or the user.
LinkText::LinkText(juce::URL address) : site(std::move(address))
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void LinkText::paint(juce::Graphics& g)
{
    g.setColour(theme::colours()[isMouseOver() ? 1 : 2]);
    drawFittedText(g, hostText(), getLocalBounds().toFloat(), textFont(14.0f, false, 0.08f),
                   juce::Justification::centredRight);
}

void LinkText::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu() && getLocalBounds().contains(e.getPosition()))
        site.launchInDefaultBrowser();
}

} // namespace ui
