/*
 * Checks the editor's look-and-feel: theme colours, fonts, popup menu item layout and where
 * tooltips are placed. Most tests call a LookAndFeel method directly and compare numbers, without
 * opening a window. The layout and tooltip functions are static and work from rectangles alone,
 * apart from the control that a tooltip belongs to. The theme is state shared by the whole
 * program, so a test that changes it has to set it back.
 */
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace {

// Puts the red theme back when the test's scope ends, however it ends. It always sets red, not the
// theme that was current before.
struct ThemeReset {
    ~ThemeReset() { ui::theme::set(ui::theme::red); }
};

// An editor content of the design's size with a control at the given bounds inside a
// panel, so the look-up walks more than one parent.
struct ContentWithControl {
    juce::Component content, panel, control;
    explicit ContentWithControl(juce::Rectangle<int> controlBounds)
    {
        // The tooltip code recognises the editor content by this component ID. Without it the
        // control would count as lying outside any content and would not anchor the tip.
        content.setComponentID(ui::LookAndFeel::contentId);
        content.setBounds(0, 0, 1440, 900);
        panel.setBounds(200, 0, 1000, 900);
        // The bounds are given in content coordinates, but the control lives in the panel, which
        // starts at x = 200. A control at x 500 is therefore placed at 300 inside the panel.
        control.setBounds(controlBounds - juce::Point<int>(200, 0));
        content.addAndMakeVisible(panel);
        panel.addAndMakeVisible(control);
    }
};

const juce::String tip = "Decay: 120 ms";

} // namespace

TEST(LookAndFeel, ColourIdsFollowTheTheme)
{
    ThemeReset reset;
    ui::LookAndFeel look;
    struct Case {
        int colourId;
        int entry;
    };
    // Each row ties a JUCE colour id to an index in the theme's colour table. Two ids may share an
    // entry.
    const Case cases[] = {
        {juce::PopupMenu::backgroundColourId, 14},   {juce::PopupMenu::highlightedBackgroundColourId, 18},
        {juce::TooltipWindow::backgroundColourId, 20}, {juce::TextEditor::backgroundColourId, 1},
        {juce::TextEditor::textColourId, 0},          {juce::CaretComponent::caretColourId, 0},
        {juce::TextButton::textColourOnId, 18},       {juce::ComboBox::textColourId, 26},
        {juce::ResizableWindow::backgroundColourId, 0},
    };
    for (ui::theme::Id id : {ui::theme::red, ui::theme::black, ui::theme::white}) {
        // The theme has to be set before applyTheme(), which copies the current theme's colours
        // into this already existing object.
        ui::theme::set(id);
        look.applyTheme();
        for (const auto& c : cases)
            EXPECT_EQ(look.findColour(c.colourId), ui::theme::colours()[static_cast<size_t>(c.entry)])
                << "theme " << id << " colour id " << juce::String::toHexString(c.colourId);
    }
    // A new look-and-feel starts with the current theme.
    EXPECT_EQ(ui::LookAndFeel().findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF141414u);
}

TEST(LookAndFeel, FontsOfTheJuceParts)
{
    ui::LookAndFeel look;
    juce::TextButton button;
    juce::Label label;
    // The style is read from the typeface that was really loaded, so a fallback to another weight
    // can be noticed here.
    EXPECT_EQ(look.getTextButtonFont(button, 20).getTypefacePtr()->getStyle(), "SemiBold");
    EXPECT_FLOAT_EQ(look.getTextButtonFont(button, 20).getHeight(), 15.0f);
    EXPECT_EQ(look.getAlertWindowTitleFont().getTypefaceName(), "Michroma");
    EXPECT_EQ(look.getPopupMenuFont().getTypefacePtr()->getStyle(), "Medium");
    EXPECT_FLOAT_EQ(look.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(look.getLabelFont(label).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(look.getAlertWindowFont().getHeight(), 15.0f);
}

TEST(LookAndFeel, PopupItemColumnsNeverGoNegative)
{
    struct Case {
        int width;
        bool subMenu;
        bool shortcut;
        int textWidth;
        int shortcutWidth;
        int arrowWidth;
    };
    // The fixed parts take 28 pixels, the submenu arrow 22 and the shortcut up to 80; the text
    // gets the rest. At 300 with both, that is 300 - 28 - 22 - 80 = 170. At 100 with both, 50 are
    // left, which all go to the shortcut. At 20 nothing is left, and every width stops at 0.
    const Case cases[] = {
        {300, false, true, 192, 80, 0},  // 300 - 10 - 12 - 6 = 272 for text and shortcut
        {300, true, true, 170, 80, 22},
        {100, false, true, 0, 72, 0},    // a narrow menu: the shortcut takes what is left
        {100, true, true, 0, 50, 22},
        {20, true, true, 0, 0, 0},       // the margin and tick column take it all
        {200, false, false, 172, 0, 0},
    };
    for (const auto& c : cases) {
        const juce::Rectangle<int> area(0, 10, c.width, 24);
        const auto layout = ui::LookAndFeel::popupItemLayout(area, c.subMenu, c.shortcut);
        EXPECT_EQ(layout.text.getWidth(), c.textWidth) << c.width;
        EXPECT_EQ(layout.shortcut.getWidth(), c.shortcutWidth) << c.width;
        EXPECT_EQ(layout.arrow.getWidth(), c.arrowWidth) << c.width;
        EXPECT_LE(layout.shortcut.getWidth(), 80);
        // The text must end before the shortcut, or within the item when the shortcut has no
        // width.
        EXPECT_LE(layout.text.getRight(), layout.shortcut.getWidth() > 0 ? layout.shortcut.getX() : area.getRight());
        EXPECT_LE(std::max(layout.text.getRight(), layout.shortcut.getRight()), area.getRight());
    }
    // Drawing a crowded item paints and does not fail.
    ui::LookAndFeel look;
    juce::Image image(juce::Image::ARGB, 100, 24, true);
    juce::Graphics g(image);
    look.drawPopupMenuItem(g, {0, 0, 100, 24}, false, true, true, true, true, "Long item text", "Ctrl+Shift+Z",
                           nullptr, nullptr);
    // The item is drawn highlighted, so its background near the top edge must show entry 18, the
    // entry the highlight colour id maps to.
    EXPECT_EQ(image.getPixelAt(50, 1), ui::theme::colours()[18]);
}

TEST(LookAndFeel, IdealPopupItemSizes)
{
    ui::LookAndFeel look;
    int w = 0, h = 0;
    // A separator has a fixed size of its own and ignores the standard height of 20 passed in.
    look.getIdealPopupMenuItemSize("", true, 20, w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 9);
    look.getIdealPopupMenuItemSize("Init kit", false, 20, w, h);
    EXPECT_EQ(h, 24);
    // Only the width matters for the second text; h is just reused to receive the height.
    int longer = 0;
    look.getIdealPopupMenuItemSize("Import .nd2p or .nd2_bank...", false, 20, longer, h);
    EXPECT_GT(w, 70 + 20);
    EXPECT_GT(longer, w + 50);
}

TEST(LookAndFeel, TooltipCentredOverItsControl)
{
    // The tip is 26 high and keeps 4 pixels from the control: 300 - 4 - 26 = 270. Its centre is
    // the control's, 500 + 90 / 2 = 545, with one pixel allowed for rounding.
    ContentWithControl ui({500, 300, 90, 93});
    const auto bounds = ui::LookAndFeel::tooltipBoundsFor(tip, {540, 340}, ui.content.getLocalBounds(), &ui.control);
    EXPECT_EQ(bounds.getHeight(), 26);
    EXPECT_EQ(bounds.getY(), 270);
    EXPECT_NEAR(bounds.getCentreX(), 545, 1);
    EXPECT_GT(bounds.getWidth(), 40);
}

TEST(LookAndFeel, TooltipOfAControlAtTheTopGoesBelowIt)
{
    // Above the control the tip would start at 10 - 4 - 26 = -20, outside the content, so it goes
    // below.
    ContentWithControl ui({500, 10, 90, 93});
    const auto bounds = ui::LookAndFeel::tooltipBoundsFor(tip, {540, 40}, ui.content.getLocalBounds(), &ui.control);
    EXPECT_EQ(bounds.getY(), 10 + 93 + 4);
}

TEST(LookAndFeel, TooltipStaysInsideTheContent)
{
    // The control's centre is at 1430, 10 pixels from the right edge. A tip centred there would
    // stick out, so it is moved left until it ends at 1440.
    ContentWithControl ui({1420, 400, 20, 20});
    const auto area = ui.content.getLocalBounds();
    const auto bounds = ui::LookAndFeel::tooltipBoundsFor(tip, {1430, 410}, area, &ui.control);
    EXPECT_EQ(bounds.getRight(), 1440);
    EXPECT_TRUE(area.contains(bounds));
}

TEST(LookAndFeel, TooltipFollowsTheMouseWithoutASmallControl)
{
    const juce::Rectangle<int> area(0, 0, 1440, 900);
    // The width depends on the font, so it is measured first and the expected positions are built
    // from it.
    const int tw = ui::LookAndFeel::tooltipBoundsFor(tip, {700, 500}, area, nullptr).getWidth();

    struct Case {
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    };
    // Above the mouse the tip starts 38 pixels higher, 500 - 38 = 462. With the mouse at y 20 that
    // would be -18, so it starts 20 pixels below the mouse instead, at 40.
    const Case cases[] = {
        {{700, 500}, {700 - tw / 2, 462}}, // above the mouse
        {{700, 20}, {700 - tw / 2, 40}},   // near the top: below it
        {{5, 500}, {0, 462}},              // clamped to the left edge
        {{1439, 895}, {1440 - tw, 857}},   // and to the right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::LookAndFeel::tooltipBoundsFor(tip, c.mouse, area, nullptr).getTopLeft(), c.topLeft)
            << c.mouse.toString();

    // A large view (a curve, a page) is no anchor: the tip goes to the mouse.
    ContentWithControl big({300, 300, 600, 300});
    EXPECT_EQ(ui::LookAndFeel::tooltipBoundsFor(tip, {700, 500}, area, &big.control).getTopLeft(),
              juce::Point<int>(700 - tw / 2, 462));
    // Outside any content there is no anchor either.
    juce::Component loose;
    // This component has no parent, so the search upwards finds no content and the tip is placed
    // by the mouse.
    loose.setBounds(500, 300, 50, 50);
    EXPECT_EQ(ui::LookAndFeel::tooltipBoundsFor(tip, {700, 500}, area, &loose).getY(), 462);
    // A parent area narrower than the tip gives a tip of its width.
    EXPECT_EQ(ui::LookAndFeel::tooltipBoundsFor(tip, {20, 20}, {0, 0, 30, 20}, nullptr),
              juce::Rectangle<int>(0, 0, 30, 20));
}
