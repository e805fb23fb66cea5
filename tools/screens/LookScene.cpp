// The editor's look without a page: a popup menu and a tooltip drawn by the look-and-feel,
// the banner, the two fonts, fitted texts, badges, chevrons and the corner resizer.
#include "Scene.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace {

// Paints samples of the look straight into one 900 by 600 image, calling the look-and-feel and the
// drawing functions directly instead of opening menus or tooltip windows. renderLook fills the
// background, then hands the same Graphics to one helper per group, each with its own origin.
// drawMenu and drawTooltip move the Graphics origin and clip, and restore both when they return;
// drawTexts and drawSmallParts add the origin to their coordinates themselves. The helpers take
// their colours by number through colour(), which does no range check of its own, so callers must
// pass a valid, non-negative entry.
juce::Colour colour(int entry)
{
    return ui::theme::colours()[static_cast<size_t>(entry)];
}

// A menu the way JUCE lays one out: items of their ideal height, in a box of the widest item.
void drawMenu(juce::Graphics& g, ui::LookAndFeel& look, juce::Point<int> origin)
{
    struct Item {
        const char* text;
        const char* shortcut;
        bool separator, header, active, highlighted, ticked, subMenu;
    };
    // The rows differ by state: Paste channel is the inactive one, Random channel the highlighted
    // one, Output has the submenu and Red theme the tick. The flags follow the order of the bools
    // in Item, so a new flag must be added to each row in the same position.
    const Item items[] = {
        {"Channel 1 \xc2\xb7 deep kick", "", false, true, true, false, false, false},
        {"Copy channel", "Ctrl+C", false, false, true, false, false, false},
        {"Paste channel", "Ctrl+V", false, false, false, false, false, false},
        {"Random channel", "", false, false, true, true, false, false},
        {"Init channel", "", false, false, true, false, false, false},
        {"", "", true, false, true, false, false, false},
        {"Output", "", false, false, true, false, false, true},
        {"Red theme", "", false, false, true, false, true, false},
        {"Black theme", "", false, false, true, false, false, false},
        {"A very long item text that does not fit the menu at all", "Alt+X", false, false, true, false, false, false},
    };
    constexpr int width = 250;
    // Heights are summed in a first pass because the background and the clip need the total before
    // an item is drawn. The second pass must step by the same amounts, 30 for a header and the
    // ideal height otherwise, or the items would drift from the box.
    int height = 2;
    for (const auto& item : items) {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize(item.text, item.separator, 24, w, h);
        height += item.header ? 30 : h;
    }
    height += 2; // JUCE keeps a 2-pixel border around the items

    const juce::Graphics::ScopedSaveState state(g);
    // The clip is given relative to the new origin, so the origin has to be moved first. The saved
    // state undoes both on return; without it the next helper's origin would be added to this one.
    g.setOrigin(origin);
    g.reduceClipRegion(0, 0, width, height); // the menu window's own area
    look.drawPopupMenuBackground(g, width, height);
    int y = 2;
    for (const auto& item : items) {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize(item.text, item.separator, 24, w, h);
        if (item.header) {
            // The header spans the full 250 pixels, while the items below are inset by 2 on each
            // side and are 246 wide. Its text holds a two-byte UTF-8 character, hence the explicit
            // decoding.
            look.drawPopupMenuSectionHeader(g, {0, y, width, 30}, juce::String::fromUTF8(item.text));
            y += 30;
            continue;
        }
        look.drawPopupMenuItem(g, {2, y, width - 4, h}, item.separator, item.active, item.highlighted, item.ticked,
                               item.subMenu, item.text, item.shortcut, nullptr, nullptr);
        y += h;
    }
}

void drawTooltip(juce::Graphics& g, ui::LookAndFeel& look, juce::Point<int> origin, const juce::String& text)
{
    // Only the width and height of the result are used; the tooltip is drawn at origin, so the
    // position worked out from the point {0, 100} has no effect.
    const auto bounds = ui::LookAndFeel::tooltipBoundsFor(text, {0, 100}, {0, 0, 1440, 900}, nullptr);
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(origin);
    g.reduceClipRegion(0, 0, bounds.getWidth(), bounds.getHeight()); // the tooltip window's own area
    look.drawTooltip(g, text, bounds.getWidth(), bounds.getHeight());
}

void drawTexts(juce::Graphics& g, juce::Point<float> origin)
{
    const float x = origin.x;
    float y = origin.y;
    // Draws one line and moves y, captured by reference, down by the line's height plus 4.
    // Starting at y = 230, the seven lines add 132 + 7 * 4 = 160, so the narrowing boxes begin at
    // 390.
    auto line = [&](const juce::Font& font, juce::Colour c, const juce::String& text, float height) {
        g.setColour(c);
        ui::drawFittedText(g, text, {x, y, 560.0f, height}, font, juce::Justification::centredLeft);
        y += height + 4.0f;
    };
    line(ui::displayFont(22.0f, 0.01f), colour(1), "SOUNDS  KITS  TONE  MIX  A1  d11", 26.0f);
    line(ui::displayFont(13.0f, 0.08f), colour(1), "NOISE     CLICK     DIST     EQ     ECHO     OUTPUT", 16.0f);
    line(ui::textFont(15.0f, true, 0.06f), colour(2), "BODY OF THE SOUND", 18.0f);
    line(ui::textFont(14.0f, false, 0.045f), colour(2), "TEMPO " + ui::separatorDot + " ALL CHANNELS", 17.0f);
    line(ui::textFont(16.0f, true, 0.045f), colour(1),
         ui::waveName(0) + " " + ui::separatorDot + " " + ui::toneParamName(17, 9) + " " + ui::separatorDot + " "
             + ui::noteName(36) + " " + ui::separatorDot + " " + ui::levelText(64),
         20.0f);
    line(ui::textFont(16.0f, false, 0.045f), colour(1), "0123456789  -11.9 dB  111.1  888.8  (tabular digits)", 20.0f);
    line(ui::textFont(12.0f, false, 0.045f), colour(2),
         "LAST TOUCHED " + ui::separatorDot + " " + ui::valueDescription(0, 6, "HPHC"), 15.0f);

    // The same text in ever narrower boxes: natural, squeezed, squeezed to 80 % and cut.
    const juce::String long_ = "HIGH-PASS 24 DB WITH HIGH CUT";
    const auto font = ui::textFont(16.0f, true, 0.045f);
    // Measured with the same font that draws the text, so the factor 1.0 is the text's own width.
    // If that were 300, the boxes would be 300, 270, 240 and 180 wide.
    const float natural = font.getStringWidthFloat(long_);
    for (const float f : {1.0f, 0.9f, 0.8f, 0.6f}) {
        const juce::Rectangle<float> box(x, y, natural * f, 20.0f);
        g.setColour(colour(5));
        g.drawRect(box, 1.0f);
        g.setColour(colour(1));
        ui::drawFittedText(g, long_, box, font, juce::Justification::centredLeft);
        y += 24.0f;
    }
}

void drawSmallParts(juce::Graphics& g, juce::Point<float> origin)
{
    float x = origin.x;
    const float y = origin.y;
    // The first element spells out its pair type because the type of the list is deduced from it;
    // the plain braces after it could not supply one.
    for (const auto& [text, filled] : {std::pair<const char*, bool>{"NEW", true}, {"USER", false}, {"KICK", true}}) {
        const float w = ui::badgeWidth(text);
        ui::drawBadge(g, {x, y, w, 18.0f}, text, colour(0), filled, 1);
        x += w + 10.0f;
    }
    ui::drawChevron(g, {x, y, 18.0f, 18.0f}, false, colour(1));
    ui::drawChevron(g, {x + 24.0f, y, 18.0f, 18.0f}, true, colour(1));
    // The larger chevron starts 6 higher so that it shares a centre line with the small ones: y -
    // 6 + 15 and y + 9 are the same.
    ui::drawChevron(g, {x + 52.0f, y - 6.0f, 30.0f, 30.0f}, true, colour(2));
}

// Needs nothing from the setup, so the parameter is unnamed. The menu starts at x = 28 and is 250
// wide, ending at 278, which keeps it clear of the column at 310.
juce::Image renderLook(screens::Setup&)
{
    juce::Image image(juce::Image::ARGB, 900, 600, true);
    juce::Graphics g(image);
    g.fillAll(colour(0));
    ui::LookAndFeel look;

    ui::drawBanner(g, {28.0f, 20.0f, 220.0f, 47.2f});
    ui::drawBanner(g, {290.0f, 12.0f, 580.0f, 0.0f});

    drawMenu(g, look, {28, 150});
    drawTooltip(g, look, {310, 150}, "Decay: 120 ms");
    drawTooltip(g, look, {310, 186}, "Spectra: 64 (not used by this wave)");
    drawTexts(g, {310.0f, 230.0f});
    drawSmallParts(g, {310.0f, 540.0f});

    // The corner resizer, idle and hovered.
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin({840, 560});
    look.drawCornerResizer(g, 16, 16, false, false);
    // Origins add up, so this is 30 pixels left of the idle resizer, at {810, 560}. The first of
    // the two flags is the mouse-over state.
    g.setOrigin({-30, 0});
    look.drawCornerResizer(g, 16, 16, true, false);
    return image;
}

const screens::Registrar scene("look", renderLook);

} // namespace
