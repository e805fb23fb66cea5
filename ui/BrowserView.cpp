// How the browser looks: header strip, chips, key help, column captions and the rows.
#include "ui/Browser.h"

#include "content/FactoryLibrary.h"
#include "engine/ParamInfo.h"
#include "processor/PluginProcessor.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/AsciiCase.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace ui {
namespace {

juce::Rectangle<float> toFloat(juce::Rectangle<int> r) { return r.toFloat(); }

// The viewport starts at this y, and paint draws the separator at headerHeight - 1, so the list
// never covers that line.
constexpr int headerHeight = 102;
constexpr int leftColumnWidth = 260;
// The list paints in its own coordinates, so everything the browser draws above a list column has
// to add this offset.
constexpr int listLeft = 288;

} // namespace

Browser::Browser(Context& ctx, BrowserActions browserActions)
    : context(ctx), actions(std::move(browserActions))
{
    // The list keeps a reference to this browser and reads its rows, sounds and cursor directly
    // while painting, so it has no model of its own.
    list = std::make_unique<List>(*this);
    viewport = std::make_unique<juce::Viewport>();
    // Passing false leaves ownership of the list with the unique_ptr. With true the viewport would
    // delete it as well.
    viewport->setViewedComponent(list.get(), false);
    viewport->setScrollBarsShown(true, false);
    viewport->setScrollBarThickness(8);
    // A focused viewport would use the arrow keys for scrolling. Focus goes to the browser
    // instead, so that the keys can move the cursor.
    viewport->setWantsKeyboardFocus(false);
    applyScrollBarColours();
    addAndMakeVisible(*viewport);
    setWantsKeyboardFocus(true);
}

// Detaches the list without deleting it, so the viewport no longer refers to it when the two
// unique_ptrs are destroyed, whichever goes first.
Browser::~Browser() { viewport->setViewedComponent(nullptr, false); }

// Tab 0 spans x 28 to 130 and tab 1 spans 130 to 232, which together fill the 204 wide frame drawn
// in paintTabs. The index is compared with tab there, so it has to follow the values of the tab
// constants.
juce::Rectangle<int> Browser::tabArea(int t) { return {28 + 102 * t, 22, 102, 30}; }

// On the sounds tab of the full edition the toggle moves left to 864..956, because the channel
// buttons take the space up to 1232. Otherwise it ends at 1232 itself.
juce::Rectangle<int> Browser::previewToggleArea() const
{
    return {tab == soundsTab && !zarvo::edition::single ? 864 : 1140, 22, 92, 26};
}

// Each button is 30 wide from x 1052, so c = 2 gives 1112..1142 and six of them end at 1232. The
// single edition ignores c and returns one area with that same right edge.
juce::Rectangle<int> Browser::channelButtonArea(int c)
{
    if (zarvo::edition::single)
        return {1202, 22, 30, 26};
    return {1052 + 30 * c, 22, 30, 26};
}

// The width follows the preview toggle and stops 24 pixels before it: 864 - 24 - 288 = 552 on the
// full sounds tab, 1140 - 24 - 288 = 828 elsewhere.
juce::Rectangle<int> Browser::titleArea() const
{
    return {listLeft, 18, previewToggleArea().getX() - 24 - listLeft, 32};
}

// Derived from the title, so both lines shorten together when the preview toggle moves left.
juce::Rectangle<int> Browser::detailArea() const { return titleArea().withY(54).withHeight(18); }

void Browser::applyScrollBarColours()
{
    // The cast picks the 8-bit overload of withAlpha, where 0xB2 is 178 of 255, about 70 percent.
    // The other overload takes a float from 0 to 1.
    viewport->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, theme::colour(2).withAlpha(static_cast<juce::uint8>(0xB2)));
    viewport->getVerticalScrollBar().setColour(juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
}

void Browser::lookAndFeelChanged()
{
    // The scroll bar stores the colours it was given, so they must be set again here. The painting
    // code asks the theme on each paint and needs only the repaint.
    applyScrollBarColours();
    repaint();
}

void Browser::resized()
{
    // The 146 is the 102 of the header plus 44 left free at the bottom. A height of 800 gives a
    // list area of 654 that ends at 756, and the floor of 40 keeps the size positive in a very
    // small window.
    viewport->setBounds(listLeft, headerHeight, 1124, std::max(getHeight() - 146, 40));
    // Must come after setBounds, because rebuildRows takes the list width from the viewport. The
    // tab, filter and sounds are unchanged here, so the rows return in the same order and
    // cursorRow, currentRow and the chips' row indices still fit.
    rebuildRows();
}

// Counts the mouse as present over child components too. The right and bottom edges are excluded,
// so a point at x 130 belongs to the second tab and not to both.
bool Browser::isHovered(juce::Rectangle<int> area) const
{
    return isMouseOverOrDragging(true) && area.toFloat().contains(hoverPoint)
           && hoverPoint.x < static_cast<float>(area.getRight()) && hoverPoint.y < static_cast<float>(area.getBottom());
}

// Channels are zero-based inside and one-based on screen, so an unnamed channel 0 reads CHANNEL 1,
// the same fallback rebuildSounds uses for stored sounds.
juce::String Browser::channelDisplayName(int c) const
{
    const auto name = context.processor->getChannelName(c);
    return name.isEmpty() ? "CHANNEL " + juce::String(c + 1) : toUpperAscii(name);
}

void Browser::paint(juce::Graphics& g)
{
    // The background has to come first since everything else is drawn over it. The viewport is a
    // child component, so the rows are painted after this method finishes.
    g.fillAll(theme::colour(0));
    g.setColour(theme::colour(1));
    g.fillRect(0, 0, getWidth(), 2);
    g.setColour(theme::colour(5));
    g.fillRect(leftColumnWidth - 1, 2, 1, getHeight() - 2);

    paintTabs(g);
    paintChips(g);

    g.setColour(theme::colour(2));
    static const char* const help[] = {"CLICK OR UP / DOWN: HEAR IT", "DOUBLE-CLICK OR ENTER: LOAD",
                                       "ESC: BACK TO THE PAGE"};
    // The three lines are anchored to the bottom: the last one ends at getHeight() - 101 + 57,
    // which is getHeight() - 44 and the same height at which the viewport ends.
    for (int k = 0; k < 3; ++k)
        drawFittedText(g, help[k], juce::Rectangle<float>(28.0f, static_cast<float>(getHeight() - 101 + 19 * k), 204.0f, 19.0f),
               textFont(13.0f, false, 0.045f), juce::Justification::centredLeft);

    g.setColour(theme::colour(1));
    drawFittedText(g, titleText(), toFloat(titleArea()), displayFont(22.0f, 0.01f), juce::Justification::centredLeft);
    g.setColour(theme::colour(2));
    drawFittedText(g, describeCursorRow(), toFloat(detailArea()), textFont(14.0f, false, 0.045f),
           juce::Justification::centredLeft);

    paintHeaderButtons(g);
    paintCaptions(g);
    g.setColour(theme::colour(5));
    g.fillRect(listLeft, headerHeight - 1, 1124, 1);
}

void Browser::paintTabs(juce::Graphics& g)
{
    if (zarvo::edition::single) {
        g.setColour(theme::colour(1));
        drawFittedText(g, "SOUNDS", {28.0f, 22.0f, 204.0f, 30.0f}, displayFont(22.0f, 0.01f), juce::Justification::centredLeft);
        return;
    }
    g.setColour(theme::colour(1));
    // The frame is drawn before the tabs so that the filled area of the selected tab covers its
    // half of it.
    g.drawRect(28, 22, 204, 30, 1);
    static const char* const names[] = {"KITS", "SOUNDS"};
    for (int t = 0; t < 2; ++t) {
        const auto area = tabArea(t);
        if (t == tab) {
            g.setColour(theme::colour(1));
            g.fillRect(area);
            g.setColour(theme::colour(0));
        } else {
            g.setColour(isHovered(area) ? theme::colour(1) : theme::colour(1).withAlpha(static_cast<juce::uint8>(0xEB)));
        }
        drawFittedText(g, names[t], toFloat(area), textFont(14.0f, true, 0.045f), juce::Justification::centred);
    }
}

void Browser::paintChips(juce::Graphics& g)
{
    if (tab == soundsTab)
        paintSoundChips(g);
    else
        paintKitChips(g);
}

void Browser::paintSoundChips(juce::Graphics& g)
{
    for (const auto& chip : chips) {
        const auto b = chip.bounds;
        // The ALL chip is made without a role, so it compares equal to an empty roleFilter and
        // shows as selected when no filter is set.
        const bool selected = chip.role == roleFilter;
        juce::Colour text = isHovered(b.toNearestInt()) ? theme::colour(1) : theme::colour(2);
        if (selected) {
            g.setColour(theme::colour(1));
            // One pixel is left out at the top and bottom, so a 25 pixel chip gets a 23 pixel bar
            // that does not touch its neighbours.
            g.fillRect(b.getX(), b.getY() + 1.0f, b.getWidth(), std::max(b.getHeight() - 2.0f, 0.0f));
            text = theme::colour(0);
        }
        g.setColour(text);
        // A 204 wide chip gives the label 144 pixels starting 10 in. That leaves 40 for the count,
        // which ends 10 before the right edge.
        drawFittedText(g, chip.label, {b.getX() + 10.0f, b.getY(), std::max(b.getWidth() - 60.0f, 0.0f), b.getHeight()},
               textFont(15.0f, selected, 0.045f), juce::Justification::centredLeft);
        drawFittedText(g, chip.countText, {b.getX(), b.getY(), std::max(b.getWidth() - 10.0f, 0.0f), b.getHeight()},
               textFont(14.0f, false, 0.045f), juce::Justification::centredRight);
    }
}

void Browser::paintKitChips(juce::Graphics& g)
{
    // Chips are stored in row order, so the last bank and the last category at or above the cursor
    // win. With banks at rows 0 and 10, categories at rows 1 and 5 and the cursor on row 7, the
    // result is chip 0 and the category of row 5.
    int bankChip = -1, categoryChip = -1;
    if (cursorRow >= 0)
        for (size_t i = 0; i < chips.size(); ++i)
            if (chips[i].rowIndex <= cursorRow)
                (chips[i].isBank ? bankChip : categoryChip) = static_cast<int>(i);
    // A category placed before the chosen bank belongs to an earlier bank. This happens in the
    // USER bank, which has no group headings: without the reset, the last factory category would
    // stay highlighted.
    if (categoryChip < bankChip)
        categoryChip = -1;

    for (size_t i = 0; i < chips.size(); ++i) {
        const auto& chip = chips[i];
        const auto b = chip.bounds;
        const bool hovered = isHovered(b.toNearestInt());
        // Each chip is compared with the index for its own kind. An index of -1 matches nothing,
        // so nothing is highlighted when there is no cursor.
        const bool highlighted = static_cast<int>(i) == (chip.isBank ? bankChip : categoryChip);
        if (chip.isBank) {
            g.setColour(highlighted || hovered ? theme::colour(1) : theme::colour(2));
            drawFittedText(g, chip.label, {b.getX(), b.getY(), std::max(b.getWidth() - 30.0f, 0.0f), b.getHeight()},
                   displayFont(13.0f, 0.02f), juce::Justification::centredLeft);
        } else {
            if (highlighted) {
                g.setColour(theme::colour(1));
                g.fillRect(b.getX(), b.getY() + 5.0f, 2.0f, b.getHeight() - 10.0f);
            }
            g.setColour(highlighted || hovered ? theme::colour(1) : theme::colour(2));
            drawFittedText(g, chip.label, {b.getX() + 12.0f, b.getY(), std::max(b.getWidth() - 62.0f, 0.0f), b.getHeight()},
                   textFont(15.0f, highlighted, 0.045f), juce::Justification::centredLeft);
        }
        g.setColour(theme::colour(2));
        drawFittedText(g, chip.countText, b, textFont(14.0f, false, 0.045f), juce::Justification::centredRight);
    }
}

void Browser::paintHeaderButtons(juce::Graphics& g)
{
    const auto toggle = previewToggleArea();
    if (previewOn) {
        g.setColour(theme::colour(1));
        g.fillRect(toggle);
        g.setColour(theme::colour(0));
    } else {
        g.setColour(isHovered(toggle) ? theme::colour(1) : theme::colour(2));
        g.drawRect(toggle, 1);
        g.setColour(theme::colour(1));
    }
    drawFittedText(g, "PREVIEW", toFloat(toggle), textFont(14.0f, true, 0.045f), juce::Justification::centred);

    // This condition has to stay the same as the one in previewToggleArea. If they differed, the
    // toggle at 1140 would lie on top of the channel buttons.
    if (tab == soundsTab && !zarvo::edition::single)
        paintChannelButtons(g);

    const auto load = loadButtonArea();
    // This colour serves the fill when hovered, and both the outline and the text when not. Only
    // the hovered case has to switch the text to the background colour.
    g.setColour(theme::colour(1));
    if (isHovered(load)) {
        g.fillRect(load);
        g.setColour(theme::colour(0));
    } else {
        g.drawRect(load, 1);
    }
    drawFittedText(g, "LOAD", toFloat(load), textFont(14.0f, true, 0.045f), juce::Justification::centred);

    const auto close = closeButtonArea();
    g.setColour(isHovered(close) ? theme::colour(1) : theme::colour(2));
    drawFittedText(g, "CLOSE", toFloat(close), textFont(14.0f, true, 0.08f), juce::Justification::centredRight);
}

void Browser::paintChannelButtons(juce::Graphics& g)
{
    g.setColour(theme::colour(2));
    drawFittedText(g, "LOAD INTO", {962.0f, 22.0f, 80.0f, 26.0f}, textFont(14.0f, false, 0.045f),
           juce::Justification::centredRight);
    // The 180 wide frame holds six 30 pixel cells and must match channelButtonArea. It is drawn
    // first so that the chosen cell's fill covers it.
    g.drawRect(1052, 22, 180, 26, 1);
    for (int c = 0; c < Kit::numChannels; ++c) {
        const auto area = channelButtonArea(c);
        if (c == channel) {
            g.setColour(theme::colour(1));
            g.fillRect(area);
            g.setColour(theme::colour(0));
        } else {
            g.setColour(isHovered(area) ? theme::colour(1) : theme::colour(1).withAlpha(static_cast<juce::uint8>(0xEB)));
        }
        drawFittedText(g, juce::String(c + 1), toFloat(area), textFont(14.0f, true, 0.045f), juce::Justification::centred);
    }
    g.setColour(theme::colour(2));
    drawFittedText(g, channelDisplayName(channel), {1052.0f, 52.0f, 180.0f, 18.0f}, textFont(13.0f, false, 0.045f),
           juce::Justification::centred);
}

void Browser::paintCaptions(juce::Graphics& g)
{
    g.setColour(theme::colour(2));
    const auto font = textFont(12.0f, false, 0.045f);
    auto caption = [&](const juce::String& text, float x, float width) {
        drawFittedText(g, text, {x, 82.0f, width, 16.0f}, font, juce::Justification::centredLeft);
    };
    // Captions follow the list's columns, whatever width the scroll bar leaves the list.
    const float left = static_cast<float>(listLeft);
    // The offsets 16, 440 and 640, and 16, 60 and 420 for kits, repeat the column positions in
    // drawRow. Moving a column means changing both places.
    if (tab == soundsTab) {
        caption("SOUND", left + 16.0f, 200.0f);
        caption("FROM", left + 440.0f, 190.0f);
        caption("WAVE", left + 640.0f, 200.0f);
        return;
    }
    caption("#", left + 16.0f, 40.0f);
    caption("KIT", left + 60.0f, 200.0f);
    // The same formula as in drawRow. A list 1116 wide gives (1116 - 8 - 420) / 6, about 114.7
    // pixels per channel, of which 10 are kept as a gap.
    const float unit = (static_cast<float>(list->getWidth()) - 8.0f - 420.0f) / 6.0f;
    for (int c = 0; c < Kit::numChannels; ++c)
        caption("CH " + juce::String(c + 1), left + 420.0f + unit * static_cast<float>(c), std::max(unit - 10.0f, 0.0f));
}

// cursorRow is used as an index without an upper check. Code that changes the set of rows must
// therefore set the cursor again before the next paint, as showTab and setRoleFilter do.
juce::String Browser::titleText() const
{
    if (cursorRow >= 0)
        return toUpperAscii(rows[static_cast<size_t>(cursorRow)].title);
    return tab == soundsTab ? "SOUNDS" : "KITS";
}

juce::String Browser::waveText(const zarvo::ChannelParams& params)
{
    const int wave = params[zarvo::param::tone_wave];
    return waveCode(wave) + " " + toUpperAscii(waveName(wave));
}

// Pads to at least three digits: 7 becomes 007, while 1000 stays as it is.
juce::String Browser::slotNumberText(int n) { return juce::String(n).paddedLeft('0', 3); }

// Expects the cursor to be on an item row. Headings and messages are built without a sound, bank
// or kit index, and those are used here for lookups without a range check.
juce::String Browser::describeCursorRow() const
{
    if (cursorRow < 0)
        return {};
    const auto& row = rows[static_cast<size_t>(cursorRow)];
    const juce::String sep = " " + separatorDot + " ";
    if (tab == soundsTab) {
        const auto& sound = sounds[static_cast<size_t>(row.soundIndex)];
        // Sounds taken from stored user kits have presetIndex -1 and are described by bank and
        // kit. An index of 0 or more marks a channel preset, which is shown without a kit.
        const auto source = sound.presetIndex < 0 ? sound.bankName + " KIT " + toUpperAscii(sound.kitName)
                                                  : juce::String("CHANNEL PRESET");
        return sound.role + sep + source + sep + waveText(sound.params);
    }
    // Has to be tested before the lookup below, because user rows point into userKits and not into
    // the factory banks. Index 11 reads SLOT 012.
    if (row.bank == PluginProcessor::kPresetBankUser)
        return "USER" + sep + "SLOT " + slotNumberText(row.index + 1);
    const auto& bank = FactoryLibrary::instance().banks()[static_cast<size_t>(row.bank)];
    // The number is the kit's place in the whole bank, not in its category: index 2 in a bank of
    // 32 kits reads 003 / 32.
    return bank.name + sep + toUpperAscii(bank.kits[static_cast<size_t>(row.index)].category) + sep
           + slotNumberText(row.index + 1) + " / " + juce::String(static_cast<int>(bank.kits.size()));
}

// The list

void Browser::List::paint(juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    // Starts at the first row touched by the area to redraw, so scrolling does not draw the whole
    // list. rowAt returns -1 when there are no rows or the area begins in the spare space under
    // the last one, and drawing then starts from row 0.
    int r = browser.rowAt(clip.getY());
    if (r < 0)
        r = 0;
    const int w = getWidth();
    for (; r < static_cast<int>(browser.rows.size()); ++r) {
        const auto& row = browser.rows[static_cast<size_t>(r)];
        // Rows are stored with rising y, so all later rows lie below the area too.
        if (row.y > clip.getBottom())
            break;
        const float y = static_cast<float>(row.y);
        const float h = static_cast<float>(row.height);
        switch (row.kind) {
            case bankHeading: {
                const auto font = displayFont(22.0f, 0.01f);
                g.setColour(theme::colour(1));
                // drawSingleLineText uses the current font and takes a baseline, here 40 down in a
                // 60 pixel row. The drawFittedText calls are given their font instead.
                g.setFont(font);
                g.drawSingleLineText(row.title, 16, row.y + 40);
                const float titleWidth = font.getStringWidthFloat(row.title);
                g.setColour(theme::colour(2));
                drawFittedText(g, row.subTitle, {16.0f + titleWidth + 16.0f, y + 24.0f, 300.0f, 20.0f},
                       textFont(14.0f, false, 0.045f), juce::Justification::centredLeft);
                g.setColour(theme::colour(1));
                g.fillRect(0, row.y + row.height - 1, w, 1);
                break;
            }
            case groupHeading: {
                const auto font = displayFont(13.0f, 0.08f);
                g.setColour(theme::colour(1));
                drawFittedText(g, row.title, {16.0f, y + 14.0f, 400.0f, 18.0f}, font, juce::Justification::centredLeft);
                // The title is fitted into 400 pixels, so its measured width is capped at the same
                // value. Otherwise a long title would push the count away from the text it
                // follows.
                const float titleWidth = std::min(400.0f, font.getStringWidthFloat(row.title));
                g.setColour(theme::colour(2));
                drawFittedText(g, row.subTitle, {16.0f + titleWidth + 14.0f, y + 14.0f, 200.0f, 18.0f},
                       textFont(13.0f, false, 0.045f), juce::Justification::centredLeft);
                g.setColour(theme::colour(5));
                g.fillRect(0, row.y + row.height - 1, w, 1);
                break;
            }
            case messageRow:
                g.setColour(theme::colour(2));
                drawFittedText(g, row.title, {16.0f, y, std::max(static_cast<float>(w) - 16.0f, 0.0f), h},
                       textFont(15.0f, false, 0.045f), juce::Justification::centredLeft);
                break;
            default: drawRow(g, row, r); break;
        }
    }
}

void Browser::List::drawRow(juce::Graphics& g, const Row& row, int rowIndex)
{
    const int w = getWidth();
    const float y = static_cast<float>(row.y);
    const float h = static_cast<float>(row.height);
    // Leaves one pixel free above and below, so the cursor band and the hover frame on adjacent
    // rows do not touch.
    const juce::Rectangle<int> band(0, row.y + 1, w, std::max(row.height - 2, 0));
    juce::Colour primary = theme::colour(1), secondary = theme::colour(2);
    // The cursor takes precedence over hovering. It swaps the text colours for ones that read on
    // the filled band, and all text below uses primary and secondary for that reason.
    if (rowIndex == browser.cursorRow) {
        g.setColour(theme::colour(1));
        g.fillRect(band);
        primary = theme::colour(0);
        secondary = theme::colour(0).withAlpha(static_cast<juce::uint8>(0xCC));
    } else if (rowIndex == browser.hoverRow) {
        g.setColour(theme::colour(2));
        g.drawRect(band, 1);
    }
    // The dot marks the row that matches what the processor has loaded, which may differ from the
    // cursor row. It ends at x 10, before the text at 16, and uses primary to stay visible on the
    // cursor band.
    if (rowIndex == browser.currentRow) {
        g.setColour(primary);
        g.fillEllipse(4.0f, y + h / 2.0f - 3.0f, 6.0f, 6.0f);
    }

    if (browser.tab == soundsTab) {
        // Rows refer to sounds by index, so after sounds is rebuilt the rows must be rebuilt
        // before the next paint, as show does through showTab.
        const auto& sound = browser.sounds[static_cast<size_t>(row.soundIndex)];
        const auto nameFont = textFont(16.0f, true, 0.045f);
        const auto name = toUpperAscii(sound.name);
        g.setColour(primary);
        drawFittedText(g, name, {16.0f, y, 404.0f, h}, nameFont, juce::Justification::centredLeft);
        const float nameWidth = nameFont.getStringWidthFloat(name);
        // The kit name follows 6 pixels after the sound name and may run to x 420. A name 100 wide
        // puts it at 122 with 298 left; from 364 on, under 35 pixels would remain and it is left
        // out.
        if (sound.kitName.isNotEmpty() && nameWidth < 364.0f) {
            g.setColour(secondary);
            drawFittedText(g, separatorDot + " " + toUpperAscii(sound.kitName),
                   {nameWidth + 22.0f, y, std::max(420.0f - (nameWidth + 22.0f), 0.0f), h},
                   textFont(16.0f, false, 0.045f), juce::Justification::centredLeft);
        }
        g.setColour(secondary);
        const auto small = textFont(14.0f, false, 0.045f);
        drawFittedText(g, sound.presetIndex < 0 ? toUpperAscii(sound.bankName) : juce::String("CHANNEL PRESET"),
               {440.0f, y, 190.0f, h}, small, juce::Justification::centredLeft);
        drawFittedText(g, waveText(sound.params), {640.0f, y, 280.0f, h}, small, juce::Justification::centredLeft);
        return;
    }

    const auto small = textFont(14.0f, false, 0.045f);
    g.setColour(secondary);
    // Factory kits are listed by category but numbered by their place in the bank, so the numbers
    // can skip within a category.
    drawFittedText(g, slotNumberText(row.index + 1), {16.0f, y, 40.0f, h}, small, juce::Justification::centredLeft);
    g.setColour(primary);
    drawFittedText(g, row.title, {60.0f, y, 340.0f, h}, displayFont(15.0f, 0.01f), juce::Justification::centredLeft);
    // Rows carry only bank and index, and kitForRow resolves them on each paint. It returns null
    // for an index out of range, and the row then shows just its number and title.
    const Kit* kit = browser.kitForRow(row);
    if (kit == nullptr)
        return;
    g.setColour(secondary);
    const float unit = (static_cast<float>(w) - 8.0f - 420.0f) / 6.0f;
    for (int c = 0; c < Kit::numChannels; ++c) {
        const auto idx = static_cast<size_t>(c);
        const auto& channelName = kit->channelNames[idx];
        // An unnamed channel shows the code of its wave, so its column is not left blank.
        const auto text = channelName.isEmpty() ? waveCode(kit->channels[idx][zarvo::param::tone_wave])
                                                : toUpperAscii(channelName);
        drawFittedText(g, text, {420.0f + unit * static_cast<float>(c), y, std::max(unit - 10.0f, 0.0f), h}, small,
               juce::Justification::centredLeft);
    }
}

} // namespace ui
