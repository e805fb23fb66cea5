/*
 * Edits an integer that lives with the owner: the row reads it through get and writes it through
 * set. Wheel, drag, modifier clicks and menus all end in set followed by refresh, which repaints
 * when the value or its text differs from what was last seen. A plain click opens the value menu
 * only after a delay, so that a double click can reset the value instead. Changes made elsewhere
 * show up when refresh is called.
 */
#include "ui/SetupRow.h"

#include "ui/Fonts.h"
#include "ui/ParamControl.h"
#include "ui/Popup.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

namespace ui {
namespace {

constexpr int valuesPerSubmenu = 12;
constexpr int longestPlainMenu = 24;

juce::Font rowFont()
{
    return textFont(14.0f, false, 0.045f);
}

} // namespace

SetupRow::SetupRow(juce::String rowLabel, juce::String rowName, std::function<int()> getter,
                   std::function<void(int)> setter, std::function<juce::String(int)> formatter, int lowest, int highest,
                   int reset)
    : label(std::move(rowLabel)), name(std::move(rowName)), get(std::move(getter)), set(std::move(setter)),
      format(std::move(formatter)), minimum(lowest), maximum(highest), defaultValue(reset)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SetupRow::refresh()
{
    const int v = get();
    const auto text = format(v);
    // The text is compared as well, because format may give a new text for an unchanged value.
    if (v == shownValue && text == shownText)
        return;
    shownValue = v;
    shownText = text;
    repaint();
}

void SetupRow::setIfChanged(int v)
{
    // Keeps the owner's set from being called when nothing changes, as when the wheel turns
    // further at a limit or a drag stays within one step.
    if (v != get())
        set(v);
}

void SetupRow::stepBy(int delta)
{
    setIfChanged(juce::jlimit(minimum, maximum, get() + delta));
    refresh();
}

void SetupRow::setDefault()
{
    set(defaultValue);
    refresh();
}

juce::String SetupRow::getTooltip()
{
    return name + ": " + format(get());
}

void SetupRow::paint(juce::Graphics& g)
{
    const auto& palette = theme::colours();
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(palette[isMouseOver() ? 1 : 2]);
    drawFittedText(g, label, bounds, rowFont(), juce::Justification::centredLeft);
    const float x = 0.45f * bounds.getWidth();
    g.setColour(palette[1]);
    drawFittedText(g, format(get()), { x, 0.0f, juce::jmax(0.0f, bounds.getWidth() - x), bounds.getHeight() },
                   rowFont(), juce::Justification::centredRight);
}

void SetupRow::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void SetupRow::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

juce::PopupMenu SetupRow::buildResetMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader(name);
    // The menu is shown asynchronously and the row may be deleted meanwhile, so the action holds a
    // SafePointer rather than this.
    menu.addItem("Reset to default (" + format(defaultValue) + ")",
                 [safe = juce::Component::SafePointer<SetupRow>(this)] {
                     if (safe != nullptr)
                         safe->setDefault();
                 });
    if (extendMenu)
        extendMenu(menu);
    return menu;
}

void SetupRow::mouseDown(const juce::MouseEvent& e)
{
    dragging = false;
    // The value at the press is kept as the base for the whole drag.
    dragStartValue = get();
    dragStartY = e.position.y;
    if (e.mods.isRightButtonDown()) {
        auto menu = buildResetMenu();
        showPopup(menu, this);
    } else if (e.mods.isCommandDown()) {
        setDefault();
    }
}

void SetupRow::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isCommandDown())
        return;
    // y grows downwards, so moving up gives a positive distance. The 3 pixel threshold applies
    // only until the drag starts, which lets the value return to where it began.
    const float d = dragStartY - e.position.y;
    if (!dragging && std::abs(d) < 3.0f)
        return;
    dragging = true;
    // Steps count from the press, not from the last event, so rounding does not add up. 34 pixels
    // up give 3 steps, or 2 with Shift.
    const int steps = juce::roundToInt(d / (e.mods.isShiftDown() ? 20.0f : 10.0f));
    setIfChanged(juce::jlimit(minimum, maximum, dragStartValue + steps));
    refresh();
}

void SetupRow::mouseUp(const juce::MouseEvent& e)
{
    if (dragging || e.mods.isRightButtonDown() || e.mods.isCommandDown() || e.getNumberOfClicks() > 1)
        return;
    // Each click takes a new number and the delayed call acts only if its own is still the latest.
    // If the first click takes 1 and a double click raises it to 2, the pending call does nothing.
    const int serial = ++clickSerial;
    juce::Timer::callAfterDelay(ParamControl::clickDelayMs, [safe = juce::Component::SafePointer<SetupRow>(this), serial] {
        if (safe != nullptr && safe->clickSerial == serial)
            safe->openValueMenu();
    });
}

void SetupRow::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    ++clickSerial;
    setDefault();
}

void SetupRow::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Undoes the system's reversed scrolling. Each event moves one step whatever its size.
    const float d = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    if (d > 0.0f)
        stepBy(1);
    else if (d < 0.0f)
        stepBy(-1);
}

juce::PopupMenu SetupRow::buildValueMenu()
{
    const int current = get();
    auto addValue = [&](juce::PopupMenu& menu, int v) {
        // Ids count from the minimum, not from the submenu's start, so they begin at 1 and stay
        // unique across submenus. With a minimum of -12, value 0 gets id 13.
        menu.addItem(v - minimum + 1, format(v), true, v == current);
    };

    juce::PopupMenu menu;
    if (maximum - minimum + 1 > longestPlainMenu) {
        // 0 to 127 gives 11 submenus, the last one cut short at 120 to 127.
        for (int group = minimum; group <= maximum; group += valuesPerSubmenu) {
            const int last = juce::jmin(group + valuesPerSubmenu - 1, maximum);
            juce::PopupMenu submenu;
            for (int v = group; v <= last; ++v)
                addValue(submenu, v);
            menu.addSubMenu(format(group) + " to " + format(last), submenu, true, nullptr,
                            group <= current && current <= last);
        }
    } else {
        for (int v = minimum; v <= maximum; ++v)
            addValue(menu, v);
    }
    if (extendMenu) {
        menu.addSeparator();
        extendMenu(menu);
    }
    return menu;
}

void SetupRow::openValueMenu()
{
    auto menu = buildValueMenu();
    showPopup(menu, this, [safe = juce::Component::SafePointer<SetupRow>(this)](int n) {
        // 0 means the menu was closed without a choice. Otherwise the id is turned back into a
        // value: -12 + 13 - 1 = 0.
        if (safe == nullptr || n <= 0)
            return;
        safe->set(safe->minimum + n - 1);
        safe->refresh();
    });
}

} // namespace ui
