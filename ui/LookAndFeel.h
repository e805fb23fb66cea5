#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui {

// The editor's look: the current theme's palette on JUCE's colour ids, the editor's fonts,
// and its own popup menus, tooltips and corner resizer. The editor owns one; its children
// inherit it.
class LookAndFeel : public juce::LookAndFeel_V4 {
public:
    LookAndFeel();

    // Sets JUCE's colour ids from the current palette; the editor calls it again after a
    // theme change, then tells its children.
    void applyTheme();

    // Where a popup item's parts go: the tick column, the text, the shortcut text and the
    // submenu arrow, left to right. Widths are never negative.
    struct PopupItemLayout {
        juce::Rectangle<int> tick, text, shortcut, arrow;
    };
    static PopupItemLayout popupItemLayout(juce::Rectangle<int> area, bool hasSubMenu, bool hasShortcut);

    // A tip of the given text over (or, near the top, under) the control it belongs to, or
    // at the mouse when there is no such control. Everything is in the coordinates of the
    // tooltip window's parent, the editor's content: underMouse is the component under the
    // mouse, looked up to the content by its ID.
    static juce::Rectangle<int> tooltipBoundsFor(const juce::String& text, juce::Point<int> mouse,
                                                 juce::Rectangle<int> parentArea, juce::Component* underMouse);

    // The ID of the editor's content component.
    static constexpr const char* contentId = "zarvo-content";

    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader(juce::Graphics&, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;

    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Font getLabelFont(juce::Label&) override;

    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> mousePosition,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;
};

} // namespace ui
