/*
 * Lays out, paints and handles the mouse for the strip with the kit title, the preset name and its
 * arrows, the theme buttons and the page tabs. The area functions compute each rectangle from the
 * current texts and the height, and painting, clicks and tooltips all use them, so what is drawn
 * and what reacts stay aligned. Kit data comes in and commands go out through the callbacks in
 * Actions, which are checked before use because they may be empty. A timer or owner calls refresh
 * to pick up changes, while presses, drags and wheel moves become preset steps.
 */
#include "ui/Header.h"

#include "processor/Edition.h"
#include "ui/Actions.h"
#include "ui/AsciiCase.h"
#include "ui/Banner.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <cmath>

namespace ui {
namespace {

// Calling an empty std::function throws, so an unset callback yields an empty string instead.
juce::String call(const std::function<juce::String()>& f) { return f ? f() : juce::String(); }

juce::String tabLabel(int n) { return n == 0 ? juce::String("KIT") : juce::String(n); }

// Widths are whole pixels with a floor of 39: a label measuring 5 pixels gives 37 and is raised to
// 39, and one of 20 gives 52.
float tabWidth(int n)
{
    return std::max(39.0f, static_cast<float>(juce::roundToInt(
                               textFont(14.0f, true, 0.045f).getStringWidthFloat(tabLabel(n)) + 32.0f)));
}

constexpr float nameStep = 18.0f; // pixels of drag per preset step

} // namespace

Header::Header(Context& ctx, Actions& acts) : context(ctx), actions(acts) { juce::ignoreUnused(context); }

float Header::titleWidth() const
{
    // Measures the upper-case text in the font paintTitleAndName draws with; if the two differ,
    // everything to the right of the title is misplaced.
    return textFont(14.0f, false, 0.045f).getStringWidthFloat(toUpperAscii(call(actions.kitTitle)));
}

// The name's width, capped so that the next button ends before the first page tab
// (or the right margin) however long the name is; a longer name is squeezed or cut.
float Header::nameWidth() const
{
    const float width = displayFont(nameFontSize(), 0.01f).getStringWidthFloat(toUpperAscii(call(actions.kitName)));
    const float limit = zarvo::edition::single ? 1412.0f : pageTabArea(0).getX() - 8.0f;
    // The sum repeats the layout of the areas below: 34 to the name's left edge, 30 of padding
    // after the name and 26 for the next button. With the previous button at 400 and a limit of
    // 1000, 510 pixels remain for the name. It starts from previousButtonArea because nameArea
    // calls this method and would recurse.
    const float room = limit - (previousButtonArea().getX() + 34.0f + 30.0f + 26.0f);
    return std::max(0.0f, std::min(width, room));
}

juce::Rectangle<float> Header::previousButtonArea() const
{
    // The title is drawn from x = 288, so 298 leaves a gap of 10 pixels after its measured width.
    return {titleWidth() + 298.0f, static_cast<float>(getHeight()) - 34.0f, 26.0f, 32.0f};
}

juce::Rectangle<float> Header::nameArea() const
{
    const auto previous = previousButtonArea();
    return {previous.getX() + 34.0f, previous.getY(), nameWidth() + 30.0f, 32.0f};
}

juce::Rectangle<float> Header::nextButtonArea() const
{
    const auto name = nameArea();
    return {name.getRight(), name.getY(), 26.0f, name.getHeight()};
}

juce::Rectangle<float> Header::themeButtonBox(int n, float height)
{
    // The second box ends at 1398 + 14 = 1412, the same right margin the page tabs use.
    return {1376.0f + 22.0f * static_cast<float>(n), height - 61.0f, 14.0f, 14.0f};
}

juce::Rectangle<float> Header::pageTabArea(int n) const
{
    // Tabs are stacked leftwards from the right margin, so tab 6 ends at 1412 and each lower one
    // ends where its neighbour begins. If tabs 5 and 6 are both 39 wide, they start at 1334 and
    // 1373.
    float x = 1412.0f;
    for (int k = 6; k >= n; --k)
        x -= tabWidth(k);
    return {x, static_cast<float>(getHeight()) - 35.0f, tabWidth(n), 34.0f};
}

int Header::themeForButton(int n)
{
    const int current = theme::current();
    int found = 0;
    // Walks the theme ids in order and skips the current one, so the buttons offer only other
    // themes. The counter advances only for ids that pass the first test: with ids 0, 1 and 2 and
    // 1 current, button 0 gives 0 and button 1 gives 2.
    for (int id = theme::red; id <= theme::white; ++id)
        if (id != current && found++ == n)
            return id;
    return theme::white;
}

bool Header::hovered(juce::Rectangle<float> area) const
{
    // The mouse position is available even while the pointer is over something else, so the area
    // test alone would not be enough.
    return isMouseOver(true) && area.contains(getMouseXYRelative().toFloat());
}

void Header::refresh()
{
    const auto name = call(actions.kitName);
    const auto title = call(actions.kitTitle);
    const bool modified = actions.isKitModified && actions.isKitModified();
    const int page = actions.currentPage ? actions.currentPage() : 0;
    // The texts, the dot and the page are compared with the last ones seen, so repeated calls cost
    // no repaint while nothing changes.
    if (name == lastName && title == lastTitle && modified == lastModified && page == lastPage)
        return;
    lastName = name;
    lastTitle = title;
    lastModified = modified;
    lastPage = page;
    repaint();
}

void Header::paint(juce::Graphics& g)
{
    const float h = static_cast<float>(getHeight());
    drawBanner(g, {28.0f, h - 53.0f, 220.0f, 47.2f});
    paintTitleAndName(g);
    paintThemeButtons(g);
    if (!zarvo::edition::single)
        paintTabs(g);
}

void Header::paintTitleAndName(juce::Graphics& g)
{
    // This is the row's centre line: the buttons start 34 above the bottom and are 32 high, which
    // puts their middle 18 above it.
    const float d = static_cast<float>(getHeight()) - 18.0f;
    g.setColour(theme::colour(2));
    drawFittedText(g, toUpperAscii(call(actions.kitTitle)), {288.0f, d - 10.0f, 400.0f, 20.0f},
                   textFont(14.0f, false, 0.045f), juce::Justification::centredLeft);

    const auto arrowColour = [&](juce::Rectangle<float> area) {
        return hovered(area) ? theme::colour(1) : theme::colour(1).withAlpha(static_cast<juce::uint8>(0xD9));
    };
    const auto previous = previousButtonArea();
    drawChevron(g, {previous.getCentreX() - 7.0f, d - 7.0f, 14.0f, 14.0f}, false, arrowColour(previous));

    const auto name = nameArea();
    const float k = nameFontSize();
    const float n = nameWidth();
    g.setColour(theme::colour(1));
    drawFittedText(g, toUpperAscii(call(actions.kitName)), {name.getX(), d - 0.75f * k, n + 4.0f, 1.5f * k},
                   displayFont(k, 0.01f), juce::Justification::centredLeft);
    // The dot takes the name's colour, set above. It spans 9 to 18 pixels past the name's width,
    // inside the 30 pixels of padding that nameArea adds, so clicking it counts as clicking the
    // name.
    if (actions.isKitModified && actions.isKitModified())
        g.fillEllipse(name.getX() + n + 13.5f - 4.5f, d - 4.5f - 4.5f, 9.0f, 9.0f);

    const auto next = nextButtonArea();
    drawChevron(g, {next.getX() + 6.0f, d - 7.0f, 14.0f, 14.0f}, true, arrowColour(next));

    if (hovered(name)) {
        g.setColour(theme::colour(1).withAlpha(static_cast<juce::uint8>(0x80)));
        g.fillRect(name.getX(), d + 0.62f * k, n, 1.0f);
    }
}

void Header::paintThemeButtons(juce::Graphics& g)
{
    for (int n = 0; n < 2; ++n) {
        const auto box = themeButtonArea(n);
        // Each button is filled with colour 0 of the theme it would switch to, while its outline
        // uses the current theme.
        g.setColour(theme::palette(themeForButton(n))[0]);
        g.fillRect(box);
        g.setColour(theme::colour(1));
        g.drawRect(box, 1.0f);
        if (hovered(themeHitArea(box)))
            g.drawRect(juce::Rectangle<float>(box.getX() - 3.0f, box.getY() - 3.0f, 20.0f, 20.0f), 1.0f);
    }
}

void Header::paintTabs(juce::Graphics& g)
{
    g.setColour(theme::colour(1));
    g.drawRect(pageTabsArea(), 1.0f);
    const int page = actions.currentPage ? actions.currentPage() : 0;
    for (int n = 0; n <= 6; ++n) {
        const auto tab = pageTabArea(n);
        // The current page's tab is inverted: filled with colour 1 and lettered in colour 0. Both
        // branches leave the text colour set for the drawing call after them.
        if (n == page) {
            g.setColour(theme::colour(1));
            g.fillRect(tab);
            g.setColour(theme::colour(0));
        } else {
            g.setColour(hovered(tab) ? theme::colour(1) : theme::colour(1).withAlpha(static_cast<juce::uint8>(0xEB)));
        }
        drawFittedText(g, tabLabel(n), tab, textFont(14.0f, true, 0.045f), juce::Justification::centred);
    }
}

void Header::mouseDown(const juce::MouseEvent& e)
{
    // Both flags are cleared before the popup check, so a drag after a right-click cannot continue
    // an earlier press on the name.
    dragging = false;
    pressedOnName = false;
    if (e.mods.isPopupMenu())
        return;
    const auto p = e.position;
    for (int n = 0; n < 2; ++n)
        if (themeHitArea(themeButtonArea(n)).contains(p)) {
            if (actions.setTheme)
                actions.setTheme(themeForButton(n));
            return;
        }
    // Arrows act on press, whereas a press on the name is only recorded, since it may turn into a
    // drag or a click. The next button follows the name, so it shifts when a new name has another
    // width.
    if (previousButtonArea().contains(p)) {
        if (actions.stepKit)
            actions.stepKit(-1);
    } else if (nextButtonArea().contains(p)) {
        if (actions.stepKit)
            actions.stepKit(1);
    } else if (nameArea().contains(p)) {
        pressY = p.y;
        pressedOnName = true;
    } else if (!zarvo::edition::single) {
        for (int n = 0; n <= 6; ++n)
            if (pageTabArea(n).contains(p) && actions.showPage)
                actions.showPage(n);
    }
    repaint();
}

void Header::mouseDrag(const juce::MouseEvent& e)
{
    if (!pressedOnName)
        return;
    // Dragging up is positive, and the cast drops the fraction: from 100 to 60 is 40 pixels, or 2
    // steps.
    const int steps = static_cast<int>((pressY - e.position.y) / nameStep);
    if (steps == 0)
        return;
    // The edit opens at the first full step, not on press. A plain click therefore opens none, and
    // all steps of one drag fall inside a single edit that mouseUp closes.
    if (!dragging) {
        dragging = true;
        if (actions.beginEdit)
            actions.beginEdit();
    }
    if (actions.stepKit)
        actions.stepKit(steps);
    // The start point moves only by the steps taken, so leftover travel counts towards the next
    // one: after 2 steps from 100 it is 64, which keeps 4 pixels.
    pressY -= nameStep * static_cast<float>(steps);
}

void Header::mouseUp(const juce::MouseEvent& e)
{
    // A drag that made a step ends its edit and does not toggle the browser. Movement too short
    // for a step still counts as a click if released over the name.
    if (dragging) {
        dragging = false;
        if (actions.endEdit)
            actions.endEdit();
    } else if (pressedOnName && nameArea().contains(e.position) && actions.toggleBrowser) {
        actions.toggleBrowser(this);
    }
    pressedOnName = false;
}

void Header::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The union also covers the 8-pixel gap between the previous button and the name.
    const auto area = previousButtonArea().getUnion(nameArea()).getUnion(nextButtonArea());
    if (!area.contains(e.position))
        return;
    const float v = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    // Smooth devices send many small deltas, which add up until they make a whole step: two of
    // 0.05 give 0.6, then 1.2, which is one step with 0.2 carried over. Other wheels count one
    // step per event by sign alone, whatever the size of the delta.
    wheelRemainder += wheel.isSmooth ? 12.0f * v : static_cast<float>((v > 0.0f) - (v < 0.0f));
    const int n = static_cast<int>(wheelRemainder);
    if (n == 0)
        return;
    wheelRemainder -= static_cast<float>(n);
    if (actions.stepKit)
        actions.stepKit(n);
}

juce::String Header::getTooltip() { return tooltipAt(getMouseXYRelative().toFloat()); }

// Tests the areas in the same order as mouseDown, so the text describes what a click at that point
// would do. A point outside them gets an empty string.
juce::String Header::tooltipAt(juce::Point<float> p) const
{
    for (int n = 0; n < 2; ++n)
        if (themeHitArea(themeButtonArea(n)).contains(p))
            return theme::displayName(themeForButton(n));
    if (previousButtonArea().contains(p))
        return "Previous preset";
    if (nextButtonArea().contains(p))
        return "Next preset";
    if (nameArea().contains(p)) {
        juce::String text = zarvo::edition::single ? "Click to browse and hear the sounds"
                                                   : "Click to browse and hear the kits and sounds";
        text << ". Drag up or down, or scroll, to step through them";
        if (actions.isKitModified && actions.isKitModified())
            text << ". The dot: changed since it was loaded";
        return text;
    }
    if (!zarvo::edition::single)
        for (int n = 0; n <= 6; ++n)
            if (pageTabArea(n).contains(p))
                return n == 0 ? juce::String("The whole kit") : "Channel " + juce::String(n);
    return {};
}

} // namespace ui
