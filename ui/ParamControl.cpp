/*
 * Turns mouse, wheel, menu and typed input into raw steps of one parameter. Every path ends in
 * setValue(), which clamps, writes the parameter, tells the context which control was touched last
 * and refreshes the drawing. Single changes go through setValueAsEdit(), which opens and closes an
 * edit around the write; drags and wheel bursts hold one edit open across many writes, with
 * gestureOpen keeping begin and end paired. Clicks, popup results and editor deletion are handled
 * later, so those callbacks hold a SafePointer and do nothing once the control is gone.
 */
#include "ui/ParamControl.h"

#include "processor/Edition.h"
#include "processor/ParamAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/Popup.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace ui {
namespace {

constexpr int dragThreshold = 3;
constexpr float pixelsPerChoice = 14.0f;
constexpr float pixelsPerChoiceFine = 28.0f;
constexpr float pixelsPerSweep = 250.0f;
constexpr float pixelsPerSweepFine = 1000.0f;
constexpr int longestPastedText = 39;

// Raw value to the parameter's normalised value, through its range.
float normalisedOf(const juce::RangedAudioParameter& p, int v)
{
    // With a linear range of 0 to 100, step 25 becomes 0.25; a value between legal steps snaps
    // first.
    const auto& range = p.getNormalisableRange();
    return range.convertTo0to1(range.snapToLegalValue(static_cast<float>(v)));
}

// Normalised value to a raw step, as the host parameters read it.
int stepOf(const juce::RangedAudioParameter& p, float normalised)
{
    // The clamp comes first because convertFrom0to1 expects an input within 0 to 1; snapping then
    // gives a legal step even for a fraction such as 0.253, which on a linear 0 to 100 range with
    // whole steps is 25.
    const auto& range = p.getNormalisableRange();
    return juce::roundToInt(range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, normalised))));
}

} // namespace

ParamControl::ParamControl(Context& ctx, int channelIndex, int id)
    : context(ctx), channel(channelIndex), controlId(id), param(ctx.findParam(channelIndex, id))
{
    // The list holds plain pointers, so the destructor has to take this one out again.
    context.controls.push_back(this);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

ParamControl::~ParamControl()
{
    // A control destroyed in mid-drag or mid-wheel still closes its edit, so neither the host nor
    // the processor is left with a change that began and never ended. endEdit() does nothing if no
    // edit is open.
    stopTimer();
    wheelActive = false;
    endEdit();
    auto& list = context.controls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    textEditor.reset();
}

int ParamControl::value() const
{
    return zarvo::host::getIntValue(param);
}

int ParamControl::maxValue() const
{
    // Raw steps are taken to run from 0 to the end of the range, the same limits setValue() clamps
    // to.
    return param != nullptr ? juce::roundToInt(param->getNormalisableRange().end) : 0;
}

int ParamControl::defaultValue() const
{
    // JUCE gives the default as a normalised value, so it is converted to the raw steps that
    // setValue() takes.
    return param != nullptr ? stepOf(*param, param->getDefaultValue()) : 0;
}

bool ParamControl::isChoice() const
{
    return dynamic_cast<const juce::AudioParameterChoice*>(param) != nullptr;
}

juce::String ParamControl::labelText() const
{
    return labelFunction ? labelFunction() : label;
}

bool ParamControl::isEnabledForWave() const
{
    return !enabledFunction || enabledFunction();
}

juce::String ParamControl::paramText(int v) const
{
    return param != nullptr ? param->getText(normalisedOf(*param, v), 64) : juce::String();
}

juce::String ParamControl::valueText() const
{
    const int v = value();
    return shortValueText(controlId, v, paramText(v));
}

juce::String ParamControl::longValueText() const
{
    const int v = value();
    return valueDescription(controlId, v, paramText(v));
}

juce::Rectangle<int> ParamControl::valueArea() const
{
    return getLocalBounds();
}

bool ParamControl::handleClick(const juce::MouseEvent&)
{
    return false;
}

bool ParamControl::resetsOnDoubleClick(const juce::MouseEvent&)
{
    return true;
}

bool ParamControl::dragsHorizontally(const juce::MouseEvent&)
{
    return false;
}

void ParamControl::fillList(juce::PopupMenu& menu)
{
    // Item IDs are the raw value plus one, because a popup reports 0 when it is dismissed. Raw
    // value 3 gets ID 4, and openList() subtracts the one again; an override must keep this
    // numbering.
    const int current = value();
    for (int i = 0; i <= maxValue(); ++i)
        menu.addItem(i + 1, valueDescription(controlId, i, paramText(i)), true, i == current);
}

// ---- Editing ----------------------------------------------------------------

void ParamControl::setValue(int v)
{
    if (param == nullptr)
        return;
    // Out-of-range input is clamped, not refused, so drags and wheel steps can overshoot freely.
    // This opens no gesture itself; the caller does that, or uses setValueAsEdit().
    zarvo::host::setIntValue(param, juce::jlimit(0, maxValue(), v));
    context.setLastTouched(param, channel, controlId);
    refresh();
}

void ParamControl::setValueAsEdit(int v)
{
    // Inside an open drag or wheel burst the value joins that edit; closing it here would split
    // the user's one movement into several undo steps.
    if (gestureOpen) {
        setValue(v);
        return;
    }
    beginEdit();
    setValue(v);
    endEdit();
}

void ParamControl::beginEdit()
{
    // A second begin is ignored rather than counted, so the first endEdit() closes the edit
    // however many begins came before.
    if (gestureOpen || param == nullptr)
        return;
    gestureOpen = true;
    param->beginChangeGesture();
    context.processor->beginEdit();
}

void ParamControl::endEdit()
{
    if (!gestureOpen)
        return;
    // Cleared before the calls out, so a nested endEdit() finds nothing left to close.
    gestureOpen = false;
    param->endChangeGesture();
    context.processor->endEdit();
}

void ParamControl::resetToDefault()
{
    setValueAsEdit(defaultValue());
}

void ParamControl::setValueFromText(const juce::String& text)
{
    // The parameter parses the text to a normalised value, which stepOf() limits and snaps, so
    // typed and pasted text cannot land between steps.
    setValueAsEdit(stepOf(*param, param->getValueForText(text)));
}

// ---- Refresh and drawing helpers ---------------------------------------------

void ParamControl::refresh()
{
    // Everything compared here affects the drawing. Caption, enabled state and state colour can
    // change without this parameter moving, so the value alone would not be enough, and the early
    // return spares a repaint when nothing differs.
    const int v = value();
    const auto text = labelText();
    const bool enabled = isEnabledForWave();
    const auto state = silentColour();
    if (v == shownValue && text == shownLabel && enabled == shownEnabled && state == shownStateColour)
        return;
    shownValue = v;
    shownLabel = text;
    shownEnabled = enabled;
    shownStateColour = state;
    repaint();
}

juce::Colour ParamControl::dimmed(int paletteIndex) const
{
    const auto colour = theme::colours()[static_cast<size_t>(paletteIndex)];
    if (isEnabledForWave())
        return colour;
    // An opaque colour's alpha of 255 becomes 89, since 255 * 0.35 is 89.25.
    return colour.withAlpha(static_cast<juce::uint8>(juce::jmin(255, juce::roundToInt(colour.getAlpha() * 0.35))));
}

juce::Colour ParamControl::silentColour() const
{
    if constexpr (zarvo::edition::single)
        return theme::colours()[0];
    else
        return context.stateColour(channel);
}

// ---- Mouse --------------------------------------------------------------------

void ParamControl::mouseEnter(const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void ParamControl::mouseExit(const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void ParamControl::mouseDown(const juce::MouseEvent& e)
{
    // Both flags are cleared first, so a right click, a reset or a missing parameter leaves
    // nothing for mouseDrag() or mouseUp() to act on.
    dragging = false;
    armed = false;
    if (param == nullptr)
        return;
    if (e.mods.isRightButtonDown()) {
        showMenu();
        return;
    }
    if (e.mods.isCommandDown()) {
        resetToDefault();
        return;
    }
    // Armed means pressed but not yet moved far enough to drag. No edit opens until the threshold
    // is passed, so a plain click leaves no undo step.
    armed = true;
    downX = e.getPosition().x;
    downY = e.getPosition().y;
    dragBaseOffset = 0.0f;
    dragBaseValue = static_cast<float>(value());
    fine = e.mods.isShiftDown();
}

int ParamControl::dragDistance(const juce::MouseEvent& e)
{
    const int dx = juce::roundToInt(e.position.x - static_cast<float>(downX));
    const int dy = juce::roundToInt(e.position.y - static_cast<float>(downY));
    // Screen y grows downwards, so it is negated to make upward movement raise the value. With
    // horizontal dragging, right and up add together: 10 right and 5 up give 15.
    return dragsHorizontally(e) ? dx - dy : -dy;
}

void ParamControl::mouseDrag(const juce::MouseEvent& e)
{
    if (!armed && !dragging)
        return;
    auto d = static_cast<float>(dragDistance(e));
    if (!dragging) {
        // Movement under 3 pixels still counts as a click. The first pixels are not lost: once the
        // drag starts, the distance is measured from the press point.
        if (std::abs(d) < static_cast<float>(dragThreshold))
            return;
        dragging = true;
        armed = false;
        beginEdit();
    }
    if (e.mods.isShiftDown() != fine) {
        // Re-base, so switching precision mid-drag never makes the value jump.
        fine = e.mods.isShiftDown();
        dragBaseOffset = d;
        dragBaseValue = static_cast<float>(value());
    }
    d -= dragBaseOffset;
    // With a maximum of 100, 50 pixels give 100 * 50 / 250 = 20 steps, or 5 with Shift. A choice
    // ignores its length: 30 pixels give 30 / 14 = 2.14, so two entries. Working from the base
    // value, not the last one, keeps rounding errors from adding up.
    const float steps = isChoice() ? d / (fine ? pixelsPerChoiceFine : pixelsPerChoice)
                                   : static_cast<float>(maxValue()) * d / (fine ? pixelsPerSweepFine : pixelsPerSweep);
    setValue(juce::roundToInt(steps + dragBaseValue));
}

void ParamControl::mouseUp(const juce::MouseEvent& e)
{
    if (dragging) {
        dragging = false;
        endEdit();
        return;
    }
    if (!armed)
        return;
    armed = false;
    // The subclass sees the click first and may consume it. The second release of a double click
    // stops here too, leaving the reset to mouseDoubleClick().
    if (handleClick(e) || e.getNumberOfClicks() > 1)
        return;
    const bool choice = isChoice();
    if (!choice && !valueArea().contains(e.getPosition()))
        return;

    // Acted on after the double-click time, unless a newer click or a double click came.
    const int serial = ++clickSerial;
    // Opening at once would put a list or text field under the second click of a double click. The
    // captured serial goes stale as soon as another click is counted.
    juce::Timer::callAfterDelay(clickDelayMs, [safe = juce::Component::SafePointer<ParamControl>(this), serial, choice] {
        if (safe == nullptr || safe->clickSerial != serial)
            return;
        if (choice)
            safe->openList();
        else
            safe->openTextEntry();
    });
}

void ParamControl::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (param == nullptr || e.mods.isRightButtonDown() || !resetsOnDoubleClick(e))
        return;
    // Outdates the action the first click left waiting, so no list or text field opens after the
    // reset.
    ++clickSerial;
    resetToDefault();
}

int ParamControl::wheelStep(const juce::MouseEvent& e) const
{
    if (isChoice() || e.mods.isShiftDown())
        return 1;
    if (controlId == zarvo::param::tone_pitch)
        return 2;
    // About fifty notches cross the range: a maximum of 127 gives 2.54, so 3 per notch, while a
    // maximum of 20 gives 0.4, which is raised to 1.
    return juce::jmax(1, juce::roundToInt(static_cast<float>(maxValue()) / 50.0f));
}

void ParamControl::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (dragging || param == nullptr)
        return;
    // The stronger axis wins, and a reversed scroll direction is turned back. A stepped wheel then
    // counts as exactly one notch per event, whatever its delta.
    float v = std::abs(wheel.deltaY) >= std::abs(wheel.deltaX) ? wheel.deltaY : -wheel.deltaX;
    if (wheel.isReversed)
        v = -v;
    v = wheel.isSmooth ? v * 12.0f : static_cast<float>((v > 0.0f) - (v < 0.0f));

    // Smooth devices send fractions, which add up here until they make a whole notch. Two events
    // of 0.6 give nothing, then one notch with 0.2 carried over. The cast cuts towards zero, so
    // both directions behave alike.
    wheelRemainder += v;
    const int n = static_cast<int>(wheelRemainder);
    if (n == 0)
        return;
    wheelRemainder -= static_cast<float>(n);

    const int step = wheelStep(e);
    if (!wheelActive) {
        wheelActive = true;
        beginEdit();
    }
    setValue(value() + n * step);
    // Each whole notch restarts the countdown, so the edit closes 500 ms after the last one and a
    // burst of scrolling undoes as one step.
    startTimer(wheelBurstMs);
}

void ParamControl::timerCallback()
{
    stopTimer();
    if (wheelActive) {
        wheelActive = false;
        endEdit();
    }
}

juce::String ParamControl::getTooltip()
{
    if (param == nullptr)
        return {};
    auto tip = param->getName(128) + ": " + longValueText();
    if (!isEnabledForWave())
        tip << " (not used by this wave)";
    return tip;
}

// ---- List, text entry and menu ------------------------------------------------

void ParamControl::openList()
{
    if (param == nullptr)
        return;
    juce::PopupMenu menu;
    fillList(menu);
    showPopup(menu, this, [safe = juce::Component::SafePointer<ParamControl>(this)](int n) {
        // Zero means the list was dismissed, and the value stays as it was.
        if (safe != nullptr && n > 0)
            safe->setValueAsEdit(n - 1);
    });
}

void ParamControl::openTextEntry()
{
    if (param == nullptr)
        return;
    if (isChoice()) {
        openList();
        return;
    }
    textEditor = std::make_unique<juce::TextEditor>();
    auto* editor = textEditor.get();
    const auto area = valueArea();
    // The field is at least 76 by 22 pixels around the value's centre, so it may be larger than
    // the control, but it is kept within 20 pixels of the control's edges.
    editor->setBounds(area.withSizeKeepingCentre(juce::jmax(area.getWidth(), 76), juce::jmax(area.getHeight(), 22))
                          .constrainedWithin(getLocalBounds().expanded(20)));
    editor->setFont(textFont(15.0f, false, 0.045f));
    editor->setJustification(juce::Justification::centred);
    editor->setIndents(2, 2);
    editor->setBorder(juce::BorderSize<int>(1));
    editor->setText(param->getCurrentValueAsText(), false);
    editor->applyFontToAllText(textFont(15.0f, false, 0.045f));
    editor->selectAll();

    const juce::Component::SafePointer<ParamControl> safe(this);
    // The handlers carry the editor's address so that finishTextEntry() can ignore one that is no
    // longer current.
    editor->onReturnKey = [safe, editor] {
        if (safe != nullptr)
            safe->finishTextEntry(editor, true);
    };
    editor->onEscapeKey = [safe, editor] {
        if (safe != nullptr)
            safe->finishTextEntry(editor, false);
    };
    editor->onFocusLost = [safe, editor] {
        if (safe != nullptr)
            safe->finishTextEntry(editor, true);
    };
    addAndMakeVisible(*editor);
    editor->grabKeyboardFocus();
}

void ParamControl::finishTextEntry(juce::TextEditor* editor, bool commit)
{
    // Return hides the editor, and the focus loss that follows must not finish it again.
    if (editor == nullptr || textEditor.get() != editor || !editor->isVisible())
        return;
    if (commit)
        setValueFromText(editor->getText());
    editor->setVisible(false);
    // Never deleted inside its own key or focus callback; a newer editor is left alone.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<ParamControl>(this), editor] {
        if (safe != nullptr && safe->textEditor.get() == editor)
            safe->textEditor.reset();
    });
}

void ParamControl::showMenu()
{
    if (param == nullptr)
        return;
    // The clipboard is read when the menu opens, and the paste item keeps that text even if the
    // clipboard changes while the menu is showing.
    auto menu = buildMenu(juce::SystemClipboard::getTextFromClipboard());
    showPopup(menu, this);
}

juce::PopupMenu ParamControl::buildMenu(const juce::String& clipboardText)
{
    juce::PopupMenu menu;
    if (param == nullptr)
        return menu;
    const juce::Component::SafePointer<ParamControl> safe(this);
    // Every action checks the control still exists: the menu may outlive it.
    auto act = [safe](void (ParamControl::*member)()) {
        return [safe, member] {
            if (safe != nullptr)
                (safe.getComponent()->*member)();
        };
    };

    menu.addSectionHeader(param->getName(128));
    menu.addItem("Reset to default (" + paramText(defaultValue()) + ")", act(&ParamControl::resetToDefault));
    if (isChoice())
        menu.addItem("Choose from the list...", act(&ParamControl::openList));
    else
        menu.addItem("Type a value...", act(&ParamControl::openTextEntry));
    menu.addItem("Copy value", [safe] {
        if (safe != nullptr)
            juce::SystemClipboard::copyTextToClipboard(safe->param->getCurrentValueAsText());
    });

    const auto pasted = clipboardText.trim();
    // Blank text or text longer than 39 characters disables the item, and its caption then leaves
    // the text out, which also keeps the menu from growing wide.
    const bool canPaste = pasted.isNotEmpty() && pasted.length() <= longestPastedText;
    menu.addItem(canPaste ? "Paste value (" + pasted + ")" : juce::String("Paste value"), canPaste, false,
                 [safe, pasted] {
                     if (safe != nullptr)
                         safe->setValueFromText(pasted);
                 });
    addHostItems(menu);
    return menu;
}

void ParamControl::addHostItems(juce::PopupMenu& menu)
{
    auto* host = context.editor != nullptr ? context.editor->getHostContext() : nullptr;
    if (host == nullptr)
        return;
    const auto hostMenu = host->getContextMenuForParameter(param);
    if (hostMenu == nullptr)
        return;
    const auto items = hostMenu->getEquivalentPopupMenu();
    // A host menu that is empty or holds only separators adds nothing, so the menu does not end in
    // a stray divider.
    bool hasItem = false;
    for (juce::PopupMenu::MenuItemIterator it(items); it.next();)
        hasItem = hasItem || !it.getItem().isSeparator;
    if (!hasItem)
        return;
    menu.addSeparator();
    const juce::Component::SafePointer<ParamControl> safe(this);
    for (juce::PopupMenu::MenuItemIterator it(items); it.next();) {
        auto item = it.getItem();
        // The host's own action is wrapped, not replaced, so it runs only while this control
        // exists. Items without an action are added as they are.
        if (item.action)
            item.action = [safe, action = item.action] {
                if (safe != nullptr)
                    action();
            };
        menu.addItem(std::move(item));
    }
}

} // namespace ui
