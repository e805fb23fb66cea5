/*
 * Gives stock JUCE widgets the look of the theme: colours, fonts, popup menus, the corner resizer
 * and tooltips. Colours reach the widgets in two ways: applyTheme() stores them under JUCE's
 * colour ids, while the drawing methods here read the theme at each paint. After a theme change
 * applyTheme() must therefore run again, or the stored ones stay old. Menu sizes and tooltip
 * widths are measured with the same fonts that draw the text, so a font and its measurement have
 * to change together.
 */
#include "ui/LookAndFeel.h"

#include "ui/AsciiCase.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ui {
namespace {

juce::Font menuFont()
{
    return textFont(16.0f, false, 0.045f);
}

juce::Font tooltipFont()
{
    return textFont(15.0f, false, 0.045f);
}

constexpr int tooltipHeight = 26;

// 10 pixels of margin on either side, the same margin that drawTooltip() leaves: a text of 100
// gives a tip of 120.
int tooltipWidth(const juce::String& text)
{
    return juce::roundToInt(tooltipFont().getStringWidthFloat(text)) + 20;
}

// The control a tip belongs to and the content it sits in, or nothing when the mouse is
// not over a control inside the content.
std::pair<juce::Component*, juce::Component*> anchorAndContent(juce::Component* underMouse)
{
    // The search starts at the component itself, so a mouse over the bare content returns the
    // content twice; tooltipBoundsFor() checks for that.
    for (auto* c = underMouse; c != nullptr; c = c->getParentComponent())
        if (c->getComponentID() == LookAndFeel::contentId)
            return {underMouse, c};
    return {nullptr, nullptr};
}

} // namespace

LookAndFeel::LookAndFeel()
{
    applyTheme();
}

void LookAndFeel::applyTheme()
{
    using juce::AlertWindow, juce::CaretComponent, juce::ComboBox, juce::Label, juce::PopupMenu,
        juce::ResizableWindow, juce::TextButton, juce::TextEditor, juce::TooltipWindow;
    // Pairs of a JUCE colour id and a theme entry. The size must match the rows: too small does
    // not compile, and too large adds pairs of zeros that would set a colour under id 0.
    const std::array<std::pair<int, int>, 28> colourIds { {
        { PopupMenu::backgroundColourId, 14 },
        { PopupMenu::textColourId, 15 },
        { PopupMenu::headerTextColourId, 16 },
        { PopupMenu::highlightedBackgroundColourId, 18 },
        { PopupMenu::highlightedTextColourId, 15 },
        { TooltipWindow::backgroundColourId, 20 },
        { TooltipWindow::textColourId, 21 },
        { TooltipWindow::outlineColourId, 22 },
        // Text fields are inverted against the page.
        { TextEditor::backgroundColourId, 1 },
        { TextEditor::textColourId, 0 },
        { TextEditor::highlightColourId, 2 },
        { TextEditor::highlightedTextColourId, 0 },
        { TextEditor::outlineColourId, 1 },
        { TextEditor::focusedOutlineColourId, 1 },
        { CaretComponent::caretColourId, 0 },
        { AlertWindow::backgroundColourId, 14 },
        { AlertWindow::textColourId, 15 },
        { AlertWindow::outlineColourId, 18 },
        { TextButton::buttonColourId, 18 },
        { TextButton::buttonOnColourId, 15 },
        { TextButton::textColourOffId, 15 },
        { TextButton::textColourOnId, 18 },
        { ComboBox::backgroundColourId, 25 },
        { ComboBox::textColourId, 26 },
        { ComboBox::outlineColourId, 25 },
        { ComboBox::arrowColourId, 26 },
        { Label::textColourId, 15 },
        { ResizableWindow::backgroundColourId, 0 },
    } };
    for (const auto& [id, entry] : colourIds)
        setColour(id, theme::colour(entry));
}

juce::Font LookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return textFont(15.0f, true, 0.06f);
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return displayFont(15.0f, 0.04f);
}

juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return textFont(16.0f, false, 0.045f);
}

juce::Font LookAndFeel::getAlertWindowFont()
{
    return textFont(15.0f, false, 0.045f);
}

void LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(theme::colour(14));
    g.setColour(theme::colour(17));
    g.drawRect(0, 0, width, height, 1);
}

// Cuts the item from both ends and leaves the rest to the text. An item 200 wide with both extras
// has the tick at 10 to 22, the arrow at 178 to 200, the shortcut at 98 to 178 and the text at 28
// to 98. The arrow is cut before the shortcut, so it stays outermost. Each cut is limited to what
// is left, so a narrow item gets empty parts, not negative ones.
LookAndFeel::PopupItemLayout LookAndFeel::popupItemLayout(juce::Rectangle<int> area, bool hasSubMenu, bool hasShortcut)
{
    PopupItemLayout layout;
    auto rest = area;
    rest.removeFromLeft(std::min(rest.getWidth(), 10));
    layout.tick = rest.removeFromLeft(std::min(rest.getWidth(), 12));
    rest.removeFromLeft(std::min(rest.getWidth(), 6));
    if (hasSubMenu)
        layout.arrow = rest.removeFromRight(std::min(rest.getWidth(), 22));
    if (hasShortcut)
        layout.shortcut = rest.removeFromRight(std::min(rest.getWidth(), 80));
    layout.text = rest;
    return layout;
}

void LookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                    bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                    const juce::String& text, const juce::String& shortcutKeyText,
                                    const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator) {
        g.setColour(theme::colour(17));
        g.fillRect(area.getX() + 8, area.getY() + area.getHeight() / 2, std::max(0, area.getWidth() - 16), 1);
        return;
    }
    // A disabled item gets no highlight, even with the mouse over it.
    if (isHighlighted && isActive) {
        g.setColour(theme::colour(18));
        g.fillRect(area);
    }
    // Disabled wins over an item's own colour, and that colour wins over the theme's text colour.
    const auto colour = !isActive ? theme::colour(19) : textColour != nullptr ? *textColour : theme::colour(15);
    const auto layout = popupItemLayout(area, hasSubMenu, shortcutKeyText.isNotEmpty());

    g.setColour(colour);
    if (isTicked)
        g.fillEllipse(juce::Rectangle<float>(6.0f, 6.0f)
                          .withCentre({ layout.tick.toFloat().getCentreX(), area.toFloat().getCentreY() }));
    if (hasSubMenu)
        drawChevron(g, juce::Rectangle<float>(10.0f, 10.0f).withCentre(layout.arrow.toFloat().getCentre()), true, colour);

    g.setFont(menuFont());
    if (shortcutKeyText.isNotEmpty()) {
        g.setColour(theme::colour(16));
        g.drawText(shortcutKeyText, layout.shortcut, juce::Justification::centredRight, true);
    }
    // Set again because the shortcut text may have changed the colour.
    g.setColour(colour);
    g.drawText(text, layout.text, juce::Justification::centredLeft, true);
}

void LookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                             const juce::String& sectionName)
{
    g.setColour(theme::colour(16));
    g.setFont(textFont(13.0f, true, 0.08f));
    // Starts 28 pixels in, the sum of the gaps and the tick column in popupItemLayout() (10 + 12 +
    // 6), so headers line up with the item texts.
    const juce::Rectangle<int> textArea(area.getX() + 28, area.getY() + 4, std::max(0, area.getWidth() - 56),
                                        std::max(0, area.getHeight() - 4));
    g.drawText(toUpperAscii(sectionName), textArea, juce::Justification::centredLeft, true);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return menuFont();
}

void LookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int, int& idealWidth,
                                            int& idealHeight)
{
    if (isSeparator) {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }
    // Of the 70 extra pixels, 28 lie left of the text; the other 42 leave 20 to spare beside a
    // submenu arrow. The standard item height that JUCE passes is ignored, so rows are 24 high.
    idealWidth = juce::roundToInt(menuFont().getStringWidthFloat(text)) + 70;
    idealHeight = 24;
}

juce::Font LookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return menuFont();
}

juce::Font LookAndFeel::getLabelFont(juce::Label&)
{
    return menuFont();
}

void LookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    g.setColour(isMouseOver || isMouseDragging ? theme::colour(1) : theme::colour(2).withAlpha(static_cast<juce::uint8>(0x80)));
    const float side = static_cast<float>(std::min(w, h));
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    // Three parallel diagonals across the bottom right corner, scaled by the shorter side: at 16
    // pixels they start 5.6, 10.4 and 15.2 from the corner.
    for (const float f : { 0.35f, 0.65f, 0.95f }) {
        const float s = f * side;
        g.drawLine(fw - s, fh, fw, fh - s, 1.0f);
    }
}

// Places the tip from its arguments alone, without asking the desktop. A small control inside the
// content anchors the tip; for a large one, for the bare content or for no component at all, the
// tip follows the mouse.
juce::Rectangle<int> LookAndFeel::tooltipBoundsFor(const juce::String& text, juce::Point<int> mouse,
                                                   juce::Rectangle<int> parentArea, juce::Component* underMouse)
{
    const int tw = tooltipWidth(text);
    const auto [anchor, content] = anchorAndContent(underMouse);
    // The null test has to come first, since the size is read from the anchor. A tip centred on a
    // control of 400 by 200 or more could end up far from the mouse.
    if (anchor != nullptr && anchor != content && anchor->getWidth() < 400 && anchor->getHeight() < 200) {
        // Over (or, near the top, under) the control, centred on it.
        const auto bounds = content->getLocalArea(anchor, anchor->getLocalBounds());
        // The tip is 26 high, so 30 leaves a gap of 4 above the control. For a control at y 10
        // with a height of 20, in an area starting at 0, y would be -20, so the tip moves below it
        // to 34.
        int y = bounds.getY() - 30;
        if (y < parentArea.getY())
            y = bounds.getBottom() + 4;
        const int x = bounds.getX() + bounds.getWidth() / 2 - tw / 2;
        return juce::Rectangle<int>(x, y, tw, tooltipHeight).constrainedWithin(parentArea);
    }
    // Over (or, near the top, under) the mouse.
    int y = mouse.y - 38;
    if (y < parentArea.getY())
        y = mouse.y + 20;
    // The left edge is applied last, so a tip wider than the area starts at its left side, and the
    // returned width is cut to fit.
    const int x = std::max(parentArea.getX(), std::min(mouse.x - tw / 2, parentArea.getRight() - tw));
    y = std::max(parentArea.getY(), std::min(y, parentArea.getBottom() - tooltipHeight));
    return { x, y, std::min(parentArea.getWidth(), tw), std::min(parentArea.getHeight(), tooltipHeight) };
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> mousePosition,
                                                   juce::Rectangle<int> parentArea)
{
    // This can be null, for instance when the mouse is over no component of this program; the tip
    // is then placed by the mouse position.
    auto* underMouse = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    return tooltipBoundsFor(tipText, mousePosition, parentArea, underMouse);
}

void LookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(theme::colour(20));
    g.setColour(theme::colour(22));
    g.drawRect(0, 0, width, height, 1);
    g.setColour(theme::colour(21));
    g.setFont(tooltipFont());
    g.drawText(text, juce::Rectangle<int>(10, 0, std::max(0, width - 20), std::max(0, height)),
               juce::Justification::centredLeft, false);
}

} // namespace ui
