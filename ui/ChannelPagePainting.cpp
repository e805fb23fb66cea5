// What the channel page draws itself: the background, the left column's number, name,
// state badge and separators, and the section frames with their titles.
#include "ui/ChannelPage.h"

#include "processor/Edition.h"
#include "ui/ChannelNumber.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace ui {
namespace {

using theme::colour;

constexpr bool single = zarvo::edition::single;

// The Single edition's wave code shrinks in steps until it fits this width.
constexpr float bigTextWidth = 210.0f;
// The largest size, used as it is for channel numbers; wave codes start from it.
constexpr float bigTextHeight = 120.0f;
constexpr float smallestBigText = 48.0f;

} // namespace

float ChannelPage::waveCodeHeight(const juce::String& code)
{
    float size = bigTextHeight;
    // The text is measured with the same -0.02 spacing that drawChannelNumber draws with; if the
    // two differ, a code that fits here may not fit on screen. From 120 down in steps of 4, size
    // 48 is reached exactly after 18 steps and ends the loop even if the code is still too wide.
    while (size > smallestBigText && displayFont(size, -0.02f).getStringWidthFloat(code) > bigTextWidth)
        size -= 4.0f;
    return size;
}

void ChannelPage::paint(juce::Graphics& g)
{
    // Read once and handed on, so the background, number and badge of one frame agree even if the
    // state changes while painting.
    const bool silent = isSilent();
    g.fillAll(colour(silent ? 3 : 0));
    g.setColour(colour(1));
    g.fillRect(0, 0, getWidth(), 2);
    g.setColour(colour(5));
    // The separator sits at x = 259, directly between the left column and the sections, which
    // begin at 260.
    g.fillRect(leftColumnWidth, 2, 1, getHeight() - 2);

    paintLeftColumn(g, silent);
    paintSections(g);
}

void ChannelPage::paintLeftColumn(juce::Graphics& g, bool silent)
{
    if (isFlashing()) {
        g.setColour(colour(1));
        // This must be the same strip that refresh invalidates when the flash changes, or part of
        // the bar would stay behind or be missing.
        g.fillRect(0, 2, leftColumnWidth, flashBarHeight);
    }
    paintBigText(g, silent);
    paintStateBadge(g, silent);

    g.setColour(colour(1));
    drawFittedText(g, displayedName(), nameArea().toFloat(), textFont(24.0f, true, 0.08f),
                   juce::Justification::centredLeft);

    g.setColour(colour(2).withAlpha(static_cast<juce::uint8>(0x99)));
    const auto dotFont = textFont(14.0f, false, 0.045f);
    // The dots fill the gaps between copy and paste and between undo and redo. Their box of 16 by
    // 18 repeats the actionGap and rowHeight of the layout, so change them together.
    for (const auto* left : { &copy, &undo })
        drawFittedText(g, separatorDot,
                       juce::Rectangle<int>(left->getRight(), left->getY(), 16, 18).toFloat(), dotFont,
                       juce::Justification::centred);
}

void ChannelPage::paintBigText(juce::Graphics& g, bool silent)
{
    if constexpr (single) {
        const auto code = waveCode(waveValue());
        drawChannelNumber(g, code, 24.0f, 124.0f, waveCodeHeight(code), colour(1));
    } else {
        drawChannelNumber(g, juce::String(channel + 1), 24.0f, 124.0f, bigTextHeight, colour(silent ? 4 : 1));
    }
}

void ChannelPage::paintStateBadge(juce::Graphics& g, bool silent)
{
    const auto state = stateText();
    // solo is null in the Single edition, and the badge is placed from its right edge, so the null
    // check must stay ahead of the box.
    if (state.isEmpty() || solo == nullptr)
        return;
    const juce::Rectangle<float> box(static_cast<float>(solo->getRight() + 6), static_cast<float>(solo->getY() + 1),
                                     badgeWidth(state), 18.0f);
    // The decision rests on the exact word that the context returns. The other states are drawn
    // with the page's background colour, chosen by silent just as in paint.
    if (state == "SILENT")
        drawBadge(g, box, state, colour(2), false, 2);
    else
        drawBadge(g, box, state, colour(silent ? 3 : 0), true, 1);
}

void ChannelPage::paintSections(juce::Graphics& g)
{
    drawSection(g, { 260.0f, 2.0f, 600.0f, 440.0f }, "TONE", "BODY OF THE SOUND");
    // MIX draws its own lines instead of using drawSection, since its title is centred lower down.
    // The line at y = 441 continues the bottom line of TONE, which lies at 2 + 440 - 1. The colour
    // is set anew because drawSection leaves its text colour behind.
    g.setColour(colour(5));
    g.fillRect(989, 2, 1, 440);
    g.fillRect(860, 441, 130, 1);
    g.setColour(colour(1));
    drawFittedText(g, "MIX", { 860.0f, 128.0f, 130.0f, 16.0f }, displayFont(13.0f, 0.08f),
                   juce::Justification::centred);
    drawSection(g, { 990.0f, 2.0f, 450.0f, 440.0f }, "NOISE", "SNARE WIRES, HATS, CLAPS");

    // CLICK, DIST, EQ, ECHO and OUTPUT share 1180 px in the ratio 2 : 2.5 : 2 : 2 : 2.5.
    struct Lower {
        const char* title;
        float elevenths;
    };
    constexpr Lower lower[] { { "CLICK", 2.0f }, { "DIST", 2.5f }, { "EQ", 2.0f }, { "ECHO", 2.0f }, { "OUTPUT", 2.5f } };
    float x = 260.0f;
    for (const auto& section : lower) {
        // Compares addresses, which works only because section is a reference into the array.
        const bool last = &section == &lower[4];
        // One eleventh is about 107.3 px, so CLICK spans 260 to 474.5 and OUTPUT ends at 1440. The
        // extra pixel moves OUTPUT's right line to x = 1440, just off the page; the height of 321
        // does the same for the bottom lines.
        const float w = 1180.0f * section.elevenths / 11.0f + (last ? 1.0f : 0.0f);
        drawSection(g, { x, 442.0f, w, 321.0f }, section.title, {});
        x += w;
    }

    g.setColour(colour(2));
    // The caption hangs 26 px above the SYNC toggle and so follows it when the layout moves it.
    drawFittedText(g, "TEMPO " + separatorDot + " ALL CHANNELS",
                   juce::Rectangle<int>(echoSync.getX(), echoSync.getY() - 26, 180, 17).toFloat(),
                   textFont(14.0f, false, 0.045f), juce::Justification::centredLeft);
}

void ChannelPage::drawSection(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                              const juce::String& subtitle) const
{
    const float x = area.getX();
    const float y = area.getY();
    const float w = area.getWidth();
    const float h = area.getHeight();
    g.setColour(colour(5));
    // Only the right and bottom edges are drawn, inside the area, so neighbouring sections do not
    // get a double line.
    g.fillRect(juce::Rectangle<float>(x + w - 1.0f, y, 1.0f, h));
    g.fillRect(juce::Rectangle<float>(x, y + h - 1.0f, w, 1.0f));
    g.setColour(colour(1));
    drawFittedText(g, title, { x + 18.0f, y + 14.0f, juce::jmax(w - 36.0f, 0.0f), 14.0f }, displayFont(13.0f, 0.08f),
                   juce::Justification::centredLeft);
    if (subtitle.isEmpty())
        return;
    g.setColour(colour(2));
    // The subtitle starts 98 px in to leave room for the title and ends 18 px before the right
    // edge: for TONE it runs from 358 to 842. The jmax keeps the width from going negative in a
    // narrow area.
    drawFittedText(g, subtitle, { x + 98.0f, y + 14.0f, juce::jmax(w - 116.0f, 0.0f), 14.0f },
                   textFont(15.0f, true, 0.06f), juce::Justification::centredRight);
}

} // namespace ui
