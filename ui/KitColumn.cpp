/*
 * Shows one channel as a column: a painted head with number, name, wave, note and state badge, and
 * below it child controls for the channel's parameters. refresh() compares the current texts and
 * state with those of the last repaint and redraws only what changed. Clicks in the head go out
 * through the actions or open the rename field. A click on the name is held back for a moment, and
 * clickCount lets a later click or a rename cancel it.
 */
#include "ui/KitColumn.h"

#include "engine/ParamInfo.h"
#include "processor/Edition.h"
#include "processor/ParamDef.h"
#include "processor/PluginProcessor.h"
#include "ui/Actions.h"
#include "ui/AsciiCase.h"
#include "ui/ChannelNumber.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

namespace param = zarvo::param;
namespace row = zarvo::host::row;

// The constructor copies these fields into a Knob. The position comes from the order in the table,
// so moving an entry moves its knob.
struct KnobLayout {
    int controlId;
    const char* caption;
    bool bipolar;
    bool splitUnit;
};

// Two per row, left then right, top to bottom.
constexpr KnobLayout knobLayouts[] {
    { param::tone_pitch, "PITCH", false, true },
    { param::tone_bend, "BEND", true, false },
    { param::tone_decay, "DECAY", false, false },
    { param::mix, "MIX", false, false },
    { param::noise_filter_freq, "NOISE FREQ", false, false },
    { param::noise_decay, "NOISE DECAY", false, false },
    { param::click_level, "CLICK", false, false },
    { param::dist_amount, "DRIVE", false, false },
};

constexpr float knobSize = 60.0f;
constexpr float knobLabelHeight = 14.0f;
constexpr float knobValueHeight = 16.0f;
constexpr int sideMargin = 14;
constexpr int toggleY = 140;
constexpr int toggleHeight = 20;
constexpr int firstKnobY = 178;
// Rows start at y = 178, 306, 434 and 562. A knob is 60 + 4 + 14 + 16 + 9 = 103 px high, which
// leaves 25 px between rows.
constexpr int knobRowPitch = 128;
// paint() fills a strip of this height and refresh() repaints the same strip, so both must use
// this constant.
constexpr int flashHeight = 6;

juce::Font nameFont() { return textFont(20.0f, true, 0.08f); }
juce::Font noteFont() { return textFont(20.0f, false, 0.08f); }
juce::Font numberFont() { return displayFont(92.0f, -0.02f); }

// The hitFlashUntil times in the context must be on this same millisecond clock.
double now() { return juce::Time::getMillisecondCounterHiRes(); }

} // namespace

KitColumn::KitColumn(Context& ctx, Actions& kitActions, int channelIndex)
    : context(&ctx), actions(&kitActions), channel(channelIndex),
      mute(ctx, channelIndex, row::mute, "M"), solo(ctx, channelIndex, row::solo, "S"),
      group(ctx, channelIndex, param::mute_group, "GROUP"), levelText(ctx, channelIndex, param::level, {}),
      panText(ctx, channelIndex, param::pan, {}), levelBar(ctx, channelIndex)
{
    group.fontHeight = 12.0f;
    for (const auto& layout : knobLayouts) {
        auto knob = std::make_unique<Knob>(ctx, channelIndex, layout.controlId, knobSize);
        knob->label = layout.caption;
        knob->bipolar = layout.bipolar;
        knob->splitUnit = layout.splitUnit;
        knob->labelFontHeight = knobLabelHeight;
        knob->valueFontHeight = knobValueHeight;
        knobs.push_back(std::move(knob));
    }
    levelText.formatter = [](int v) { return juce::String(v); };
    levelText.fontHeight = 16.0f;
    panText.justification = juce::Justification::centredRight;
    panText.fontHeight = 16.0f;

    for (auto* toggle : { &mute, &solo, &group })
        addAndMakeVisible(*toggle);
    for (auto& knob : knobs)
        addAndMakeVisible(*knob);
    addAndMakeVisible(levelText);
    addAndMakeVisible(panText);
    addAndMakeVisible(levelBar);
}

// In the single edition this is false and stateText() is empty, so the column keeps its normal
// colours and shows no badge.
bool KitColumn::silent() const
{
    return !zarvo::edition::single && context->isSilent(channel);
}

juce::String KitColumn::stateText() const
{
    return zarvo::edition::single ? juce::String() : context->stateText(channel);
}

juce::String KitColumn::channelName() const
{
    return context->processor->getChannelName(channel);
}

int KitColumn::wave() const
{
    return context->paramValue(channel, param::tone_wave);
}

juce::String KitColumn::noteText() const
{
    return noteName(context->processor->getChannelSetting(ChannelSetting::midiNote, std::clamp(channel, 0, 5)));
}

float KitColumn::noteWidth() const
{
    return noteFont().getStringWidthFloat(noteText()) + 2.0f;
}

// The same rectangle serves painting, clicks, the tooltip and the rename field. With a width of
// 200 and a note width of 30 it ends at 146, 10 px before the note at 156.
juce::Rectangle<float> KitColumn::nameArea() const
{
    const float w = static_cast<float>(getWidth());
    return { 14.0f, 110.0f, w - 28.0f - noteWidth() - 10.0f, 24.0f };
}

// The editor may not exist yet, or may exist but be hidden; both count as not renaming.
bool KitColumn::isRenaming() const
{
    const auto* field = nameEditor.editor();
    return field != nullptr && field->isVisible();
}

void KitColumn::refresh()
{
    const bool isSilent = silent();
    const auto nameKey = channelName() + "|" + context->waveName(channel);
    const auto stateKey = noteText() + stateText();
    const bool flash = now() < context->hitFlashUntil[std::clamp(channel, 0, 5)];

    if (isSilent == lastSilent && nameKey == lastNameKey && stateKey == lastStateKey) {
        // A flash that starts or ends changes just the strip at the top, so the texts below need
        // no redraw for it.
        if (flash != lastFlash) {
            lastFlash = flash;
            repaint(0, 0, getWidth(), std::min(getHeight(), flashHeight));
        }
        return;
    }
    lastSilent = isSilent;
    lastNameKey = nameKey;
    lastStateKey = stateKey;
    lastFlash = flash;
    repaint();
}

void KitColumn::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mute.setBounds(sideMargin, toggleY, mute.preferredWidth(), toggleHeight);
    solo.setBounds(mute.getRight() + 6, toggleY, solo.preferredWidth(), toggleHeight);
    const int groupWidth = group.preferredWidth();
    group.setBounds(w - groupWidth - sideMargin, toggleY, groupWidth, toggleHeight);

    // At a width of 200, d is 82: the left knob spans 14 to 96 and the right one 104 to 186, which
    // leaves 8 px between them and 14 px at each side.
    const int d = (w - 36) / 2;
    const int knobHeight = static_cast<int>(knobSize + 4.0f + knobLabelHeight + knobValueHeight + 9.0f);
    for (size_t k = 0; k < knobs.size(); ++k) {
        const int index = static_cast<int>(k);
        const int x = index % 2 == 0 ? sideMargin : d + 22;
        knobs[k]->setBounds(x, firstKnobY + knobRowPitch * (index / 2), d, knobHeight);
    }

    const int y = h - 26;
    levelText.setBounds(sideMargin, y, 28, 20);
    panText.setBounds(w - 52, y, 38, 20);
    levelBar.setBounds(48, y, w - 108, 20);
    levelText.fontHeight = 16.0f;
    panText.fontHeight = 16.0f;
}

void KitColumn::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool isSilent = silent();
    g.fillAll(theme::colour(isSilent ? 3 : 0));
    g.setColour(theme::colour(5));
    g.fillRect(0, 0, 1, h);

    if (now() < context->hitFlashUntil[std::clamp(channel, 0, 5)]) {
        g.setColour(theme::colour(1));
        g.fillRect(0, 0, w, flashHeight);
    }

    drawChannelNumber(g, juce::String(channel + 1), 12.0f, 98.0f, 92.0f, theme::colour(isSilent ? 4 : 1));
    paintName(g);

    const float notes = noteWidth();
    g.setColour(theme::colour(1));
    g.setFont(noteFont());
    g.drawText(noteText(), juce::Rectangle<float>(static_cast<float>(w) - 14.0f - notes, 110.0f, notes, 22.0f),
               juce::Justification::centredRight, false);

    paintBadge(g);
}

void KitColumn::paintName(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const auto name = toUpperAscii(channelName());
    const int waveIndex = wave();
    const auto code = waveCode(waveIndex);

    if (name.isNotEmpty()) {
        g.setColour(theme::colour(1));
        drawFittedText(g, name, nameArea(), nameFont(), juce::Justification::centredLeft);
        // Wave code and name sit top right, beside the number.
        const float f = numberFont().getStringWidthFloat(juce::String(channel + 1)) + 22.0f;
        const float inner = w - 14.0f - f;
        g.setColour(theme::colour(2));
        drawFittedText(g, code, { f, 26.0f, inner, 16.0f }, displayFont(12.0f, 0.0f),
                       juce::Justification::centredRight);
        drawFittedText(g, waveName(waveIndex), { f, 43.0f, inner, 16.0f }, textFont(13.0f, false, 0.05f),
                       juce::Justification::centredRight);
        return;
    }

    // No name: the wave stands in its place, in its own case.
    const auto codeFont = displayFont(14.0f, 0.0f);
    const float c = codeFont.getStringWidthFloat(code) + 6.0f;
    g.setColour(theme::colour(2));
    drawFittedText(g, code, { 14.0f, 112.0f, c, 22.0f }, codeFont, juce::Justification::centredLeft);
    // This area ends 14 px before the note, however wide the code is.
    drawFittedText(g, waveNameAsWritten(waveIndex), { c + 14.0f, 111.0f, w - 28.0f - noteWidth() - 14.0f - c, 22.0f },
                   textFont(16.0f, true, 0.05f), juce::Justification::centredLeft);
}

juce::Rectangle<float> KitColumn::badgeArea() const
{
    const auto text = stateText();
    if (text.isEmpty())
        return {};
    // Cut to the room between S and GROUP, less 14 px, so it never runs into GROUP.
    const float room = static_cast<float>(group.getX() - solo.getRight() - 14);
    // With S ending at 70 and GROUP starting at 130 the room is 46 px, so the badge spans at most
    // 76 to 122. Without room the result is empty and paintBadge() draws nothing.
    const float width = std::min(room, badgeWidth(text));
    if (width <= 0.0f)
        return {};
    return { static_cast<float>(solo.getRight() + 6), 141.0f, width, 18.0f };
}

void KitColumn::paintBadge(juce::Graphics& g)
{
    const auto area = badgeArea();
    if (area.isEmpty())
        return;
    const auto text = stateText();
    // The flag depends on the exact word from the context, so a change of that word must be made
    // here too.
    drawBadge(g, area, text, theme::colour(silent() ? 3 : 0), text != "SILENT", 1);
}

// Acts on release; a drag, a release outside the head or an open rename field cancels the click.
void KitColumn::mouseUp(const juce::MouseEvent& e)
{
    const auto at = e.position;
    const bool inHead = getLocalBounds().toFloat().contains(at) && at.y <= static_cast<float>(headBottom);
    if (e.mouseWasDraggedSinceMouseDown() || !inHead || isRenaming())
        return;

    if (e.mods.isRightButtonDown()) {
        if (actions->showChannelMenu)
            actions->showChannelMenu(channel, this);
        return;
    }
    // The second release of a double click is left to mouseDoubleClick(), so it does not ask for
    // the page again.
    if (e.getNumberOfClicks() >= 2)
        return;
    // A click on the name could be the first half of a double click, so it waits; elsewhere in the
    // head the page opens at once. Channel index 0 opens page 1.
    if (nameArea().contains(at))
        showChannelPageLater();
    else if (actions->showPage)
        actions->showPage(channel + 1);
}

// The callback acts only if the count it captured is still current. If this click makes the count
// 5 and a rename then makes it 6, the callback finds 5 outdated and returns.
void KitColumn::showChannelPageLater()
{
    const int count = ++clickCount;
    const juce::Component::SafePointer<KitColumn> safe(this);
    juce::Timer::callAfterDelay(nameClickDelayMs, [safe, count] {
        // The column may be gone when the delay ends, so the pointer is tested before its members
        // are read.
        if (safe == nullptr || safe->clickCount != count || safe->isRenaming())
            return;
        if (safe->actions->showPage)
            safe->actions->showPage(safe->channel + 1);
    });
}

void KitColumn::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (nameArea().contains(e.position))
        rename();
}

void KitColumn::rename()
{
    // Cancels a page change still waiting from the first click. isRenaming() alone would not stop
    // it if the field were closed before the delay ends.
    ++clickCount;
    nameEditor.open(*this, nameArea().expanded(4.0f, 1.0f).toNearestInt(), 20.0f, *context, channel);
}

juce::String KitColumn::tooltipAt(juce::Point<float> point) const
{
    // Uses the same area as the click handlers, so the hint appears where those clicks work;
    // elsewhere the text is empty.
    if (nameArea().contains(point))
        return "Click: show channel " + juce::String(channel + 1) + ". Double-click: rename it";
    return {};
}

juce::String KitColumn::getTooltip()
{
    return tooltipAt(getMouseXYRelative().toFloat());
}

} // namespace ui
