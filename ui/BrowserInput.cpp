// How the browser is worked: mouse, keys, the cursor, audition, loading and tooltips.
#include "ui/Browser.h"

#include "processor/PluginProcessor.h"
#include "ui/Context.h"
#include "ui/AsciiCase.h"

namespace ui {
namespace {

// Turns mouse and key events into cursor moves, auditions, loads and filter changes. Input on a
// row ends in selectRow, which moves the cursor and may audition, or in loadRow, which hands the
// row to the editor's callbacks and then syncs with the processor. Both ignore an index that
// isItemRow rejects, so callers may pass a heading or -1. The list finds the row under the mouse
// and passes it to the browser, which holds the cursor, the hovered row and the rows themselves.
bool inside(juce::Rectangle<int> area, juce::Point<int> p) { return area.contains(p); }

} // namespace

// The header is the top 102 pixels. The left column starts right below it, so the two repaints do
// not overlap.
void Browser::repaintHeader() { repaint(0, 0, getWidth(), std::min(getHeight(), 102)); }

void Browser::repaintLeftColumn() { repaint(0, 102, std::min(getWidth(), 260), getHeight() - 102); }

void Browser::mouseMove(const juce::MouseEvent& e)
{
    hoverPoint = e.position;
    repaintHeader();
    repaintLeftColumn();
}

void Browser::mouseExit(const juce::MouseEvent&)
{
    // A point outside the component, so that no area counts as hovered.
    hoverPoint = {-1.0f, -1.0f};
    repaint();
}

// Tests the areas in turn and stops at the first one hit. The keyboard is taken first, so even a
// right click or a drag leaves the browser with the focus.
void Browser::mouseUp(const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    if (e.mods.isPopupMenu() || e.mouseWasDraggedSinceMouseDown())
        return;
    const auto p = e.getPosition();

#if !ZARVO_SINGLE_EDITION
    // A click on the tab already open is used up here without rebuilding anything.
    for (int t = 0; t < 2; ++t)
        if (inside(tabArea(t), p)) {
            if (t != tab)
                showTab(t);
            return;
        }
#endif
    for (const auto& chip : chips) {
        if (!chip.bounds.contains(p.toFloat()))
            continue;
        // The same chips do two jobs: on the SOUNDS tab they set the filter, on the KITS tab they
        // scroll to their row, if they have one.
        if (tab == soundsTab) {
            setRoleFilter(chip.role);
        } else if (chip.rowIndex >= 0) {
            scrollTo(rows[static_cast<size_t>(chip.rowIndex)].y);
        }
        repaint();
        return;
    }
    if (inside(previewToggleArea(), p)) {
        flipPreview();
        return;
    }
    if (!zarvo::edition::single && tab == soundsTab)
        for (int c = 0; c < Kit::numChannels; ++c)
            if (inside(channelButtonArea(c), p)) {
                chooseChannel(c);
                return;
            }
    if (inside(loadButtonArea(), p)) {
        loadRow(cursorRow);
        return;
    }
    if (inside(closeButtonArea(), p) && actions.close)
        actions.close();
}

void Browser::flipPreview()
{
    // Switching off also silences a preview that is still sounding.
    if (previewOn)
        context.processor->stopPreview();
    previewOn = !previewOn;
    if (actions.setPreview)
        actions.setPreview(previewOn);
    repaint();
}

void Browser::chooseChannel(int newChannel)
{
    // Set before the sync, so the sync already works with the new channel.
    channel = newChannel;
    soundIdentity.clear();
    syncWithProcessor();
    repaint();
}

void Browser::focusLost(FocusChangeType)
{
    // Taken back at once, so the key that comes with the window's news still reaches the
    // browser. Only from an ancestor: a component of its own that wants the keyboard
    // keeps it, and with none focused the keyboard has gone to another program.
    auto* focused = getCurrentlyFocusedComponent();
    if (focused != nullptr && focused->isParentOf(this) && isShowing())
        grabKeyboardFocus();
}

bool Browser::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey) {
#if ZARVO_SINGLE_EDITION
        // With a single tab there is nothing to switch; returning false lets the key travel on to
        // the parent component.
        return false;
#else
        showTab(tab == kitsTab ? soundsTab : kitsTab);
        return true;
#endif
    }
    if (code == juce::KeyPress::returnKey)
        loadRow(cursorRow);
    else if (code == juce::KeyPress::escapeKey) {
        if (actions.close)
            actions.close();
    } else if (code == juce::KeyPress::spaceKey)
        previewRow(cursorRow);
    else if (code == juce::KeyPress::pageUpKey)
        moveCursor(-15);
    else if (code == juce::KeyPress::pageDownKey)
        moveCursor(15);
    else if (code == juce::KeyPress::homeKey)
        selectRow(firstItemRow(), true, true);
    else if (code == juce::KeyPress::endKey)
        selectRow(lastItemRow(), true, true);
    else if (code == juce::KeyPress::upKey)
        moveCursor(-1);
    else if (code == juce::KeyPress::downKey)
        moveCursor(1);
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) {
        // With no filter to step through, the arrow keys are left to the parent component.
        if (tab != soundsTab || chips.empty())
            return false;
        stepRoleFilter(code == juce::KeyPress::leftKey ? -1 : 1);
    } else
        return false;
    return true;
}

// Moves from the chip of the current filter to its neighbour and stops at the ends: with five
// chips, a step right from the last stays there. A filter that matches no chip counts as the first
// one. The chips must not be empty, which keyPressed checks before calling.
void Browser::stepRoleFilter(int step)
{
    int current = 0;
    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i].role == roleFilter)
            current = static_cast<int>(i);
    const int next = juce::jlimit(0, static_cast<int>(chips.size()) - 1, current + step);
    setRoleFilter(chips[static_cast<size_t>(next)].role);
}

// Makes a row the current one. Audition is left to the caller, as the second press of a double
// click should not start the sound again. Scrolling is optional too: a row chosen by mouse is
// already in sight.
void Browser::selectRow(int row, bool audition, bool keepRowInView)
{
    if (!isItemRow(row))
        return;
    cursorRow = row;
    if (keepRowInView)
        keepInView(row);
    if (audition)
        previewRow(row);
    list->repaint();
    repaintHeader();
    repaint(28, 70, 204, getHeight() - 70);
}

void Browser::moveCursor(int steps)
{
    int target = cursorRow;
    if (target < 0) {
        // With no cursor yet, the first key press lands on the first item, whichever direction was
        // asked for.
        target = firstItemRow();
    } else {
        const int direction = steps < 0 ? -1 : 1;
        // Counts items, not rows, so headings are skipped. Page Down with four items left moves by
        // four.
        for (int n = 0; n < std::abs(steps); ++n) {
            const int next = nextItemRow(target, direction);
            if (next < 0)
                break;
            target = next;
        }
    }
    // Called even if the cursor could not move, so pressing Down on the last item plays it again.
    selectRow(target, true, true);
}

// Plays a row without loading it. Nothing sounds while preview is off, or when a kit row has no
// kit behind it.
void Browser::previewRow(int row)
{
    if (!previewOn || !isItemRow(row))
        return;
    const auto& r = rows[static_cast<size_t>(row)];
    if (tab == soundsTab) {
        const auto& sound = sounds[static_cast<size_t>(r.soundIndex)];
        context.processor->previewSound(sound.params, sound.velocityCurve);
        return;
    }
    if (const Kit* kit = kitForRow(r))
        context.processor->previewKit(*kit);
}

void Browser::loadRow(int row)
{
    if (!isItemRow(row))
        return;
    cursorRow = row;
    // A copy, not a reference, so it stays valid if the callback leads to the rows being rebuilt.
    const auto r = rows[static_cast<size_t>(row)];
    if (tab == soundsTab) {
        // The list holds factory sounds first, then those of USER kits. With 200 factory sounds,
        // index 199 is passed on as it is and 200 becomes -1.
        if (actions.loadSound)
            actions.loadSound(sounds[static_cast<size_t>(r.soundIndex)], channel,
                              r.soundIndex < factorySoundCount ? r.soundIndex : -1);
    } else if (actions.loadKit) {
        actions.loadKit(r.bank, r.index);
    }
    syncWithProcessor();
    list->repaint();
    repaint();
}

juce::String Browser::getTooltip()
{
    const auto mouse = getMouseXYRelative();
    return tooltipAt(mouse);
}

// Takes the point as an argument, so a tooltip can be asked for without a real mouse. An empty
// string means that there is none at that place.
juce::String Browser::tooltipAt(juce::Point<int> p) const
{
    if (!zarvo::edition::single) {
        if (inside(tabArea(0), p))
            return "Whole kits from the FACTORY, TECHNO/ELECTRO and USER banks (Tab switches)";
        if (inside(tabArea(1), p))
            return "Single sounds, to load into one channel (Tab switches)";
    }
    if (inside(previewToggleArea(), p))
        return previewOn ? "On: a click or the arrow keys play the kit or sound before you load it. Click to browse in silence"
                         : "Off: browse in silence. Click to hear what you select";
    if (!zarvo::edition::single && tab == soundsTab)
        for (int c = 0; c < Kit::numChannels; ++c)
            if (inside(channelButtonArea(c), p)) {
                const auto name = context.processor->getChannelName(c);
                // Channels count from 0 inside and from 1 in texts. A channel without a name is
                // shown by its number alone.
                return "Load sounds into channel " + juce::String(c + 1)
                       + (name.isNotEmpty() ? " (" + toUpperAscii(name) + ")" : juce::String())
                       + ". Its MIDI note, output, mute and solo stay";
            }
    if (inside(loadButtonArea(), p))
        return tab == soundsTab ? "Load the selected sound into channel " + juce::String(channel + 1)
                                      + " (Enter or double-click). Undo goes back"
                                : juce::String("Load the selected kit (Enter or double-click). Undo goes back");
    if (inside(closeButtonArea(), p))
        return "Back to the page (Esc)";
    for (const auto& chip : chips)
        if (chip.bounds.contains(p.toFloat())) {
            if (tab == soundsTab)
                return chip.role.isEmpty() ? juce::String("Every sound") : "Only " + chip.role + " sounds";
            return "Jump to " + chip.label;
        }
    return {};
}

// The list's mouse

void Browser::List::mouseDown(const juce::MouseEvent& e)
{
    browser.grabKeyboardFocus();
    const int r = browser.rowAt(e.getPosition().y);
    // The second press of a double click selects without playing, because the load follows it.
    if (browser.isItemRow(r) && !e.mods.isPopupMenu())
        browser.selectRow(r, e.getNumberOfClicks() < 2, false);
}

void Browser::List::mouseDoubleClick(const juce::MouseEvent& e)
{
    // A right double click is two right clicks: it changes nothing either.
    if (e.mods.isPopupMenu())
        return;
    const int r = browser.rowAt(e.getPosition().y);
    if (browser.isItemRow(r))
        browser.loadRow(r);
}

void Browser::List::repaintRow(int rowIndex)
{
    // Accepts -1 for no hovered row, and an index left over from a longer list.
    if (rowIndex < 0 || rowIndex >= static_cast<int>(browser.rows.size()))
        return;
    const auto& row = browser.rows[static_cast<size_t>(rowIndex)];
    // Cuts the row to the list's bounds: a row at 980 with height 40 in a list 1000 high repaints
    // 20 pixels.
    const int top = std::max(row.y, 0);
    const int height = std::min(getHeight(), row.y + row.height) - top;
    if (height > 0)
        repaint(0, top, getWidth(), height);
}

void Browser::List::mouseMove(const juce::MouseEvent& e)
{
    int r = browser.rowAt(e.getPosition().y);
    // Headings and messages do not light up, so they count as no row.
    if (!browser.isItemRow(r))
        r = -1;
    if (r == browser.hoverRow)
        return;
    // The row left behind and the new one are both marked. Painting happens later, when hoverRow
    // already holds the new value.
    repaintRow(browser.hoverRow);
    browser.hoverRow = r;
    repaintRow(r);
}

void Browser::List::mouseExit(const juce::MouseEvent&)
{
    if (browser.hoverRow < 0)
        return;
    repaintRow(browser.hoverRow);
    browser.hoverRow = -1;
}

} // namespace ui
