/*
 * A status bar with a menu button, an update notice, channel cells or a single pad, a clip light
 * and the master level. refresh polls the processor, moves the meters and timers on and repaints
 * only if the resulting Snapshot differs from the last one. It has to be called regularly, since
 * the meters fall by a fixed amount per call. Painting, clicks and tooltips share the same area
 * functions, so what is drawn and what reacts stay together.
 */
#include "ui/StatusStrip.h"

#include "processor/PluginProcessor.h"
#include "ui/Actions.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

#include <cmath>

namespace ui {
namespace {

constexpr int masterLevelId = 102;
constexpr int levelId = 15;
// Both durations are in milliseconds of the high-resolution counter, which refresh and paint read
// for themselves.
constexpr double hitFlashMs = 110.0;
constexpr double clipLightMs = 1500.0;

} // namespace

StatusStrip::StatusStrip(Context& ctx, Actions& acts)
    : context(ctx), actions(acts), masterText(ctx, -1, masterLevelId, "MASTER")
{
    masterText.valueColour = 8;
    masterText.labelColour = 8;
    masterText.hoverColour = 8;
    masterText.formatter = [](int value) { return levelText(value); };
    addAndMakeVisible(masterText);
}

// The strip is laid out in fixed pixels: this text spans 1240 to 1326, between the divider at 1220
// and the master meter at 1376.
void StatusStrip::resized() { masterText.setBounds(1240, 10, 86, 24); }

juce::String StatusStrip::updateText() const
{
    // The callback is optional. Without one, or with an empty version, there is no notice to draw
    // or click.
    const auto version = actions.availableUpdate ? actions.availableUpdate() : juce::String();
    return version.isEmpty() ? juce::String() : "UPDATE " + version;
}

// The notice's hit area is its drawn box, which follows the text's width.
juce::Rectangle<float> StatusStrip::updateArea() const
{
    const auto text = updateText();
    // A width of 0 contains no point, so the absent notice cannot be hit.
    if (text.isEmpty())
        return {104.0f, 12.0f, 0.0f, 20.0f};
    // Measured in the font paintUpdate draws with, plus 7 pixels on each side of the centred text.
    return {104.0f, 12.0f, textFont(12.0f, true, 0.08f).getStringWidthFloat(text) + 14.0f, 20.0f};
}

float StatusStrip::nextMeter(float meter, float input)
{
    const float m = input > 0.0f ? meterPosition(input) : 0.0f;
    // The meter jumps up at once but falls by at most 0.03 per call: from 0.80, silence gives 0.77
    // and an input at 0.90 gives 0.90. A full meter needs 34 calls to empty, so the speed depends
    // on how often refresh runs.
    return std::max(meter - 0.03f, m);
}

void StatusStrip::refresh()
{
    auto& processor = *context.processor;
    const double now = juce::Time::getMillisecondCounterHiRes();
    Snapshot shown;
    for (int i = 0; i < channels(); ++i) {
        const auto idx = static_cast<size_t>(i);
        const int hits = processor.getHitCount(i);
        // Any difference in the count starts a flash, so several hits between two calls make a
        // single one. The end time is kept in the context, where paintPad reads it.
        if (hits != lastHitCount[idx]) {
            lastHitCount[idx] = hits;
            context.hitFlashUntil[idx] = now + hitFlashMs;
        }
        const float peak = processor.takeChannelPeak(i);
        const bool silent = !zarvo::edition::single && context.isSilent(i);
        // A gain of 0 lets the meter of a silenced channel sink at the normal rate instead of
        // vanishing.
        const float gain = silent ? 0.0f : context.levelGain(i);
        meter[idx] = nextMeter(meter[idx], gain * peak);
        shown.flash[idx] = now < context.hitFlashUntil[idx];
        shown.silent[idx] = silent;
        shown.state[idx] = zarvo::edition::single ? juce::String() : context.stateText(i);
        shown.meters[idx] = meter[idx];
    }
    masterMeter = nextMeter(masterMeter, processor.takeMasterPeak());
    // Indexes 0 to 5 belong to the channels, 6 to the master.
    shown.meters[6] = masterMeter;
    if (processor.takeClip())
        clipUntil = now + clipLightMs;
    shown.clipLit = now < clipUntil;
    // Channel pages are numbered from 1, so 0 highlights no cell.
    shown.page = actions.currentPage ? actions.currentPage() : 0;
    // The flash and clip flags are worked out from the time, so the moment one runs out also
    // counts as a difference and brings the repaint that clears it.
    if (shown == painted)
        return;
    painted = shown;
    repaint();
}

// hover keeps its last position after the mouse has left, so the position alone is not enough. The
// true argument includes child components.
bool StatusStrip::hovered(juce::Rectangle<float> area) const { return isMouseOver(true) && area.contains(hover); }

void StatusStrip::paint(juce::Graphics& g)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    g.fillAll(theme::colour(7));
    paintMenu(g);
    paintUpdate(g);
    if (zarvo::edition::single)
        paintSinglePad(g, now);
    else
        for (int i = 0; i < 6; ++i)
            paintCell(g, i, now);
    g.setColour(theme::colour(10));
    g.fillRect(1220, 0, 1, 44);
    paintClipAndMaster(g, now);
}

void StatusStrip::paintMenu(juce::Graphics& g)
{
    const auto colour = hovered(menuArea()) ? theme::colour(8) : theme::colour(9);
    const auto font = textFont(14.0f, true, 0.08f);
    g.setColour(colour);
    drawFittedText(g, "MENU", {28.0f, 8.0f, 62.0f, 28.0f}, font, juce::Justification::centredLeft);
    // 36 is the text's left edge at 28 plus a gap of 8.
    const float e = font.getStringWidthFloat("MENU") + 36.0f;
    juce::Path chevron;
    chevron.startNewSubPath(e, 19.5f);
    chevron.lineTo(e + 4.0f, 23.5f);
    chevron.lineTo(e + 8.0f, 19.5f);
    g.strokePath(chevron, juce::PathStrokeType(1.6f));
}

void StatusStrip::paintUpdate(juce::Graphics& g)
{
    const auto text = updateText();
    if (text.isEmpty())
        return;
    const auto area = updateArea();
    g.setColour(theme::colour(8));
    g.fillRect(area);
    g.setColour(theme::colour(7));
    drawFittedText(g, text, area, textFont(12.0f, true, 0.08f), juce::Justification::centred);
}

void StatusStrip::paintPad(juce::Graphics& g, int i, double now)
{
    const float x1 = playButtonArea(i).getX();
    if (now < context.hitFlashUntil[static_cast<size_t>(i)]) {
        g.setColour(theme::colour(8));
        g.fillEllipse(x1, 17.0f, 10.0f, 10.0f);
        return;
    }
    g.setColour(hovered({x1 - 6.0f, 11.0f, 22.0f, 22.0f}) ? theme::colour(9) : theme::colour(11));
    // The 2 pixel stroke is centred on an 8 pixel circle, so the ring's outer edge matches the 10
    // pixel dot of the flash.
    g.drawEllipse(x1 + 1.0f, 18.0f, 8.0f, 8.0f, 2.0f);
}

void StatusStrip::paintCell(juce::Graphics& g, int i, double now)
{
    const auto cell = channelCellArea(i);
    const float x0 = cell.getX();
    const auto idx = static_cast<size_t>(i);
    // Takes the page from the last snapshot, so the highlight changes with refresh.
    if (painted.page == i + 1) {
        g.setColour(theme::colour(13));
        g.fillRect(cell);
    }
    g.setColour(theme::colour(10));
    g.fillRect(x0, 0.0f, 1.0f, 44.0f);
    paintPad(g, i, now);

    // f is the x where the next piece starts. The number and the state text each push it right,
    // and the meter gets what remains.
    float f = playButtonArea(i).getX() + 18.0f;
    const bool silent = context.isSilent(i);
    const auto numberFont = textFont(14.0f, false, 0.045f);
    const auto number = juce::String(i + 1);
    g.setColour(silent ? theme::colour(12) : theme::colour(8));
    drawFittedText(g, number, {f, 0.0f, 20.0f, 44.0f}, numberFont, juce::Justification::centredLeft);
    f += numberFont.getStringWidthFloat(number) + 8.0f;

    const auto state = context.stateText(i);
    if (state == "SOLO") {
        const float width = badgeWidth(state);
        drawBadge(g, {f, 14.0f, width, 16.0f}, state, theme::colour(7), true, 8);
        f += width + 8.0f;
    } else if (state.isNotEmpty()) {
        g.setColour(theme::colour(12));
        drawFittedText(g, state, {f, 0.0f, 60.0f, 44.0f}, numberFont, juce::Justification::centredLeft);
        f += numberFont.getStringWidthFloat(state) + 8.0f;
    }

    // The bar ends 14 pixels before the right edge of a 160 pixel cell. With x0 at 200 and f at
    // 270 it is 76 wide; when nothing is left it is dropped.
    const float w = x0 + 160.0f - 14.0f - f;
    if (w <= 0.0f)
        return;
    g.setColour(theme::colour(10));
    g.fillRect(f, 19.0f, w, 6.0f);
    g.setColour(theme::colour(8));
    g.fillRect(f, 19.0f, std::max(w * meter[idx], 0.0f), 6.0f);
}

// The single edition has no number, state or page highlight, so its bar has a fixed place from 292
// to 406.
void StatusStrip::paintSinglePad(juce::Graphics& g, double now)
{
    g.setColour(theme::colour(10));
    g.fillRect(260, 0, 1, 44);
    paintPad(g, 0, now);
    g.setColour(theme::colour(10));
    g.fillRect(292.0f, 19.0f, 114.0f, 6.0f);
    g.setColour(theme::colour(8));
    g.fillRect(292.0f, 19.0f, std::max(114.0f * meter[0], 0.0f), 6.0f);
}

void StatusStrip::paintClipAndMaster(juce::Graphics& g, double now)
{
    const auto clip = clipArea();
    // Compared with the clock rather than the snapshot, so a click that sets clipUntil to 0 puts
    // the light out at the next paint.
    if (now < clipUntil) {
        g.setColour(theme::colour(23));
        g.fillRect(clip);
        g.setColour(theme::colour(24));
    } else {
        g.setColour(theme::colour(11));
        g.drawRect(clip, 1.0f);
        g.setColour(theme::colour(12));
    }
    drawFittedText(g, "CLIP", clip, textFont(14.0f, true, 0.045f), juce::Justification::centred);

    g.setColour(theme::colour(10));
    g.fillRect(1376.0f, 19.0f, 44.0f, 6.0f);
    g.setColour(theme::colour(8));
    g.fillRect(1376.0f, 19.0f, std::max(44.0f * masterMeter, 0.0f), 6.0f);
}

void StatusStrip::mouseMove(const juce::MouseEvent& e)
{
    hover = e.position;
    // Hover colours depend on the position, so each move repaints.
    repaint();
}

// hover is left as it is; the repaint is enough because hovered also asks whether the mouse is
// over the strip.
void StatusStrip::mouseExit(const juce::MouseEvent&) { repaint(); }

void StatusStrip::mouseUp(const juce::MouseEvent& e)
{
    // A release after a drag does not count as a click, nor does a popup-menu click.
    if (e.mods.isPopupMenu() || e.mouseWasDraggedSinceMouseDown())
        return;
    const auto p = e.position;
    if (menuArea().contains(p)) {
        if (actions.showMainMenu)
            actions.showMainMenu(this);
    } else if (updateText().isNotEmpty() && updateArea().contains(p)) {
        if (actions.openDownloadPage)
            actions.openDownloadPage();
    } else if (clipArea().contains(p)) {
        clipUntil = 0.0;
        repaint();
    } else {
        for (int i = 0; i < channels(); ++i) {
            // The pad is tested before its cell, so where the two overlap a click plays the sound
            // and leaves the page alone.
            if (playHitArea(i).contains(p)) {
                context.processor->requestTrigger(i);
                return;
            }
            if (!zarvo::edition::single && channelCellArea(i).contains(p)) {
                if (actions.showPage)
                    actions.showPage(i + 1);
                return;
            }
        }
    }
}

juce::String StatusStrip::getTooltip() { return tooltipAt(hover); }

// Tests the areas in the same order as mouseUp, so the text describes what a click there would do.
// A change to one order needs the same change in the other.
juce::String StatusStrip::tooltipAt(juce::Point<float> p) const
{
    if (menuArea().contains(p))
        return "Presets, import, check for updates";
    if (updateText().isNotEmpty() && updateArea().contains(p))
        return "A newer version is out: click to open the download page";
    if (clipArea().contains(p))
        return "Lights when an output reaches full scale. Click to clear";
    for (int i = 0; i < channels(); ++i) {
        if (playHitArea(i).contains(p))
            return zarvo::edition::single ? juce::String("Play the sound") : "Play channel " + juce::String(i + 1);
        if (!zarvo::edition::single && channelCellArea(i).contains(p))
            return "Show channel " + juce::String(i + 1);
    }
    return {};
}

} // namespace ui
