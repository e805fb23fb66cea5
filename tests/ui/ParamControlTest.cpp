/*
 * Drives the ui controls with simulated mouse, wheel, key and menu input, then checks the
 * parameter value, the host gestures and the undo history that result. Tests usually set a start
 * value with preset(), build a control on the fixture's context, send input and read the value
 * back through valueOf(). Clicks, wheel bursts and text entries finish later on the message loop,
 * so their tests pump it before judging the outcome. Gestures begun and ended must balance, and
 * one user action may leave at most one undo step.
 */
#include "ControlFixture.h"
#include "ui/Knob.h"
#include "ui/LevelBar.h"
#include "ui/Segments.h"
#include "ui/ToggleBox.h"
#include "ui/ValueText.h"
#include "ui/WaveSelector.h"

#include <clocale>

namespace {

using ParamControl = uitest::ControlFixture;
using uitest::Mouse;
namespace row = zarvo::host::row;
namespace param = zarvo::param;

constexpr int shift = juce::ModifierKeys::shiftModifier;

// Builds the control for one table row. WaveSelector and LevelBar take no id, so a row for them
// must itself name param::tone_wave or param::level, or valueOf() would read a parameter the
// control does not edit. A kind not listed here falls through to ValueText, which is how "text"
// gets there.
std::unique_ptr<ui::ParamControl> makeKind(ui::Context& context, const std::string& kind, int channel, int id)
{
    std::unique_ptr<ui::ParamControl> control;
    if (kind == "knob")
        control = std::make_unique<ui::Knob>(context, channel, id, 50.0f);
    else if (kind == "segments")
        control = std::make_unique<ui::Segments>(context, channel, id,
                                                 std::vector<ui::Segment> {{"A", 0, 0}, {"B", 1, 1}, {"C", 2, 6}});
    else if (kind == "toggle")
        control = std::make_unique<ui::ToggleBox>(context, channel, id, "SYNC");
    else if (kind == "wave")
        control = std::make_unique<ui::WaveSelector>(context, channel);
    else if (kind == "level")
        control = std::make_unique<ui::LevelBar>(context, channel);
    else
        control = std::make_unique<ui::ValueText>(context, channel, id, "PITCH");
    // The tests press at fixed points such as (30, 20), which lie inside these bounds.
    control->setSize(60, 100);
    return control;
}

TEST_F(ParamControl, DragDistancesPerKind)
{
    struct Case {
        const char* kind;
        int channel, id, start;
        // Pixels from the press point; a negative dy is upwards.
        float dx, dy;
        bool fine;
        int expected;
    };
    // The 42-pixel segments row ends at 3 although the three segments have indexes 0 to 2, so a
    // drag moves through parameter values, not segments. The last level row depends on rounding
    // too: 250 pixels with Shift are worth 62.5, and at 25 per 125 pixels that makes 12.5, which
    // goes to the even 12.
    const Case cases[] = {
        {"knob", -1, row::master_level, 0, 0, -250, false, 127},   // the whole range over 250 pixels
        {"knob", -1, row::master_level, 0, 0, -250, true, 32},     // a quarter of it with Shift
        {"knob", -1, row::master_level, 0, 0, -1000, true, 127},   // the whole range over 1000 with Shift
        {"knob", -1, row::master_level, 127, 0, 125, false, 64},   // 63.5 steps down: halves go to even
        {"text", 0, param::tone_pitch, 0, 0, -100, false, 102},
        {"level", 0, param::level, 0, 125, 0, false, 25},          // sideways
        {"level", 0, param::level, 0, 0, -125, false, 25},         // or upwards
        {"level", 0, param::level, 0, 250, 0, true, 12},
        {"segments", 0, param::noise_filter_type, 0, 0, -14, false, 1}, // one choice per 14 pixels
        {"segments", 0, param::noise_filter_type, 0, 0, -42, false, 3},
        {"segments", 0, param::noise_filter_type, 0, 0, -28, true, 1},  // 28 with Shift
        {"segments", 0, param::noise_filter_type, 3, 0, 500, false, 0},  // clamped at 0
        {"wave", 0, param::tone_wave, 0, 0, -140, false, 10},
        {"wave", 0, param::tone_wave, 0, 0, -140, true, 5},
        {"toggle", -1, row::echo_sync, 0, 0, -14, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(juce::String(c.kind) + " " + juce::String(c.id) + " " + juce::String(c.dx) + "," + juce::String(c.dy));
        preset(c.channel, c.id, c.start);
        auto control = makeKind(context, c.kind, c.channel, c.id);
        // The gesture counters run on through the whole table, so a row compares with the count at
        // its own start.
        const int begunBefore = gestures.begun;
        Mouse mouse(*control);
        const juce::Point<float> from(30.0f, 20.0f);
        const auto mods = Mouse::leftWith(c.fine ? shift : 0);
        mouse.down(from, mods);
        // Positions are absolute, so the release below repeats this same point and adds no
        // movement of its own.
        mouse.drag(from + juce::Point<float>(c.dx, c.dy), mods);
        mouse.up(from + juce::Point<float>(c.dx, c.dy), mods);
        EXPECT_EQ(valueOf(c.channel, c.id), c.expected);
        EXPECT_EQ(gestures.begun - begunBefore, 1);
        EXPECT_EQ(gestures.ended, gestures.begun);
        EXPECT_EQ(undoSteps(), c.expected != c.start ? 1 : 0);
    }
}

TEST_F(ParamControl, TwoPixelsAreAClickAndThreeStartADrag)
{
    // Starting at 10 rather than at a limit lets a wrong move show in either direction.
    preset(-1, row::master_level, 10);
    ui::Knob knob(context, -1, row::master_level, 50.0f);
    knob.setSize(60, 100);
    Mouse mouse(knob);
    const auto inValue = knob.valueArea().getCentre().toFloat();

    // A press and a 2-pixel move must leave the gesture count at 0: the edit may begin only once
    // the drag threshold is reached.
    mouse.down(inValue);
    mouse.drag(inValue + juce::Point<float>(0, -2));
    mouse.up(inValue + juce::Point<float>(0, -2));
    EXPECT_EQ(valueOf(-1, row::master_level), 10);
    EXPECT_EQ(gestures.begun, 0);
    // The click acts only after clickDelayMs, and the extra 150 ms gives the timer room to fire.
    uitest::pump(ui::ParamControl::clickDelayMs + 150);
    EXPECT_NE(knob.textEntry(), nullptr) << "the 2-pixel move counts as a click";

    // The same press point again, now one pixel further. The whole distance counts, including the
    // pixels used to reach the threshold: 127 x 3 / 250 is 1.52, which adds 2 to the starting 10.
    mouse.down(inValue);
    mouse.drag(inValue + juce::Point<float>(0, -3));
    mouse.up(inValue + juce::Point<float>(0, -3));
    EXPECT_EQ(valueOf(-1, row::master_level), 12); // round(127 x 3 / 250)
    EXPECT_EQ(gestures.begun, 1);
    EXPECT_EQ(gestures.ended, 1);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ParamControl, ShiftInMidDragKeepsTheValueAndRefinesFromThere)
{
    preset(-1, row::master_level, 0);
    ui::Knob knob(context, -1, row::master_level, 50.0f);
    knob.setSize(60, 100);
    Mouse mouse(knob);
    const juce::Point<float> from(30, 20);
    mouse.down(from);
    mouse.drag(from + juce::Point<float>(0, -100));
    EXPECT_EQ(valueOf(-1, row::master_level), 51); // round(50.8)
    // Only the modifier changes here, not the position. Rescaling the whole drag to the fine rate
    // would give 100 x 127 / 1000, about 13, and the value would jump down from 51, so the control
    // has to take a new reference point at this moment.
    mouse.drag(from + juce::Point<float>(0, -100), Mouse::leftWith(shift));
    EXPECT_EQ(valueOf(-1, row::master_level), 51);
    // Only the 100 pixels since Shift went down count at the fine rate. All 200 pixels at that
    // rate would give about 25.
    mouse.drag(from + juce::Point<float>(0, -200), Mouse::leftWith(shift));
    EXPECT_EQ(valueOf(-1, row::master_level), 64); // 51 + round(12.7)
    mouse.up(from + juce::Point<float>(0, -200));
    // The change of rate must not split the drag into two edits.
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ParamControl, WheelStepsAndOneUndoStepPerBurst)
{
    struct Case {
        const char* kind;
        int channel, id, start;
        int events;
        float delta;
        bool smooth, fine, reversed;
        int expected;
    };
    // Without smooth, an event counts as one full notch whatever its size: two events of 0.3 on
    // the master level give 2 x 3 = 6. Smooth events add up instead, so 0.6 + 0.6 passes one whole
    // notch, and that notch moves the pitch by 2, from 100 to 102.
    const Case cases[] = {
        {"knob", 0, param::tone_pitch, 100, 5, 1.0f, false, false, false, 110}, // two per notch on the pitch
        {"knob", 0, param::tone_pitch, 100, 5, 1.0f, false, true, false, 105},  // one with Shift
        {"knob", -1, row::master_level, 0, 2, 0.3f, false, false, false, 6},    // round(127 / 50) per notch
        {"knob", -1, row::master_level, 60, 2, -0.3f, false, false, false, 54},
        {"knob", -1, row::master_level, 60, 2, 0.3f, false, false, true, 54},   // reversed wheel
        {"wave", 0, param::tone_wave, 3, 4, 1.0f, false, false, false, 7},      // one per notch on a list
        {"knob", 0, param::tone_pitch, 100, 2, 0.05f, true, false, false, 102}, // 0.6 + 0.6: one step
        {"knob", 0, param::tone_pitch, 100, 1, 0.05f, true, false, false, 100}, // 0.6: none yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(juce::String(c.kind) + " " + juce::String(c.id) + " x" + juce::String(c.events));
        preset(c.channel, c.id, c.start);
        auto control = makeKind(context, c.kind, c.channel, c.id);
        Mouse mouse(*control);
        for (int i = 0; i < c.events; ++i)
            mouse.wheel(c.delta, c.smooth, juce::ModifierKeys(c.fine ? shift : 0), c.reversed);
        EXPECT_EQ(valueOf(c.channel, c.id), c.expected);
        // A burst has no release event to end it, so its undo step is not there until the wheel
        // has been still for wheelBurstMs.
        EXPECT_FALSE(processor->canUndo()) << "the burst is still open";
        uitest::pump(ui::ParamControl::wheelBurstMs + 200);
        // Comparing ends with begins, not with 1, also suits the last row, where the single small
        // event changes nothing and no undo step may appear.
        EXPECT_EQ(gestures.ended, gestures.begun);
        EXPECT_EQ(undoSteps(), c.expected != c.start ? 1 : 0);
    }
}

TEST_F(ParamControl, SingleClickActsAfterTheDelayAndNotWhenADoubleClickFollows)
{
    preset(0, param::tone_decay, 3);
    ui::Knob knob(context, 0, param::tone_decay, 50.0f);
    knob.setSize(60, 100);
    Mouse mouse(knob);
    const auto inValue = knob.valueArea().getCentre().toFloat();

    mouse.click({30, 20}); // on the knob itself: only drags start there
    clickPastTheDelay(mouse, inValue, [&] { return knob.textEntry() == nullptr; });
    ASSERT_NE(knob.textEntry(), nullptr);
    // The earlier click on the knob body must not have added an entry of its own, so the one child
    // is the entry opened from the value area.
    EXPECT_EQ(knob.getNumChildComponents(), 1);
    // Calls the editor's callback directly. The entry is deleted later on the message loop, hence
    // the pump before the next check.
    knob.textEntry()->onEscapeKey();
    uitest::pump(50);
    EXPECT_EQ(knob.textEntry(), nullptr);

    mouse.doubleClick(inValue);
    EXPECT_EQ(valueOf(0, param::tone_decay), 25); // the default
    // Waits past the click delay to prove that the double click cancelled the pending single
    // click, which would otherwise open an entry now.
    uitest::pump(ui::ParamControl::clickDelayMs + 150);
    EXPECT_EQ(knob.textEntry(), nullptr);
    EXPECT_EQ(menus.shown, 0);
    // The reset is the one step; the entry closed with Escape added none.
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ParamControl, ChoiceClickOpensTheListAfterTheDelay)
{
    preset(0, param::tone_wave, 3);
    ui::WaveSelector wave(context, 0);
    wave.setSize(300, 40);
    Mouse mouse(wave);
    clickPastTheDelay(mouse, {100, 20}, [&] { return menus.shown == 0; });
    ASSERT_EQ(menus.shown, 1);
    EXPECT_EQ(menus.lastTarget, &wave);
    EXPECT_EQ(wave.textEntry(), nullptr);
    // A popup menu reports 0 when it is dismissed, so no item may use 0 and value 7 has id 8.
    menus.choose(8); // item ids are value + 1
    EXPECT_EQ(valueOf(0, param::tone_wave), 7);
    // Taken as an ordinary item, this 0 would become value -1. It must change nothing and add no
    // undo step.
    menus.choose(0); // dismissed
    EXPECT_EQ(valueOf(0, param::tone_wave), 7);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ParamControl, CtrlClickResetsAsOneUndoStep)
{
    preset(0, param::tone_pitch, 33);
    ui::Knob knob(context, 0, param::tone_pitch, 50.0f);
    knob.setSize(60, 100);
    Mouse mouse(knob);
    // The press is on the knob body, where a plain click does nothing, so the modifier alone
    // causes the reset.
    mouse.click({30, 20}, Mouse::leftWith(juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(valueOf(0, param::tone_pitch), 120);
    EXPECT_EQ(gestures.begun, 1);
    EXPECT_EQ(gestures.ended, 1);
    // The Ctrl click must not also leave a delayed single click behind.
    uitest::pump(ui::ParamControl::clickDelayMs + 150);
    EXPECT_EQ(knob.textEntry(), nullptr);
    EXPECT_EQ(undoSteps(), 1);
}

// Types into a new text entry and finishes it with a key (the editor posts its key
// callbacks, so the loop runs until they and the deferred deletion are done).
void typeAndFinish(ui::ParamControl& control, const juce::String& text, const juce::KeyPress& key)
{
    control.openTextEntry();
    auto* editor = control.textEntry();
    // A failed ASSERT returns from this helper only, so the calling test carries on with its own
    // checks.
    ASSERT_NE(editor, nullptr);
    // With everything selected the inserted text replaces the current value; otherwise the two
    // would be joined.
    editor->selectAll();
    editor->insertTextAtCaret(text);
    editor->keyPressed(key);
    uitest::pump(30);
    EXPECT_EQ(control.textEntry(), nullptr);
}

TEST_F(ParamControl, TextEntryCommitsOnceAndEscapeKeepsTheValue)
{
    preset(-1, row::master_level, 127);
    ui::Knob knob(context, -1, row::master_level, 50.0f);
    knob.setSize(60, 100);

    knob.openTextEntry();
    ASSERT_NE(knob.textEntry(), nullptr);
    // param( is the fixture's function, while param:: names the namespace alias: a name before ::
    // is never looked up as a function.
    EXPECT_EQ(knob.textEntry()->getText(), param(-1, row::master_level)->getCurrentValueAsText());
    // The entry may be wider than the control, which is only 60 pixels here.
    EXPECT_GE(knob.textEntry()->getWidth(), 76);

    // Kept because the editor is used again after Return, when it is hidden but not yet deleted.
    // The pointer must not be used after the pump below.
    auto* editor = knob.textEntry();
    editor->setText("64");
    editor->onReturnKey();
    EXPECT_EQ(valueOf(-1, row::master_level), 64);
    EXPECT_FALSE(editor->isVisible());
    // Moves the value away from 64, so that a second commit of the same text would be noticed.
    preset(-1, row::master_level, 100);
    editor->onFocusLost(); // the focus loss after Return commits nothing more
    EXPECT_EQ(valueOf(-1, row::master_level), 100);
    uitest::pump(30);
    EXPECT_EQ(knob.textEntry(), nullptr);
    EXPECT_EQ(undoSteps(), 1);

    typeAndFinish(knob, "33", juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(valueOf(-1, row::master_level), 33);

    // 90 differs from both the last commit and the typed 12, so either one leaking through would
    // show.
    preset(-1, row::master_level, 90);
    typeAndFinish(knob, "12", juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(valueOf(-1, row::master_level), 90);

    // Unreadable text takes whatever the parameter's own conversion makes of it.
    auto* master = param(-1, row::master_level);
    // getValueForText() gives a value from 0 to 1, so it is scaled to the parameter's range before
    // it is compared with the whole number from valueOf().
    const int expected = juce::roundToInt(master->convertFrom0to1(master->getValueForText("abc")));
    typeAndFinish(knob, "abc", juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(valueOf(-1, row::master_level), expected);
}

// Formats values under a foreign locale and types the text back in. German and Turkish write a
// decimal comma, and Turkish also maps upper and lower case i differently, which can upset parsing
// that follows the C locale.
TEST_F(ParamControl, TypedValuesReadTheSameInEveryLocale)
{
    ui::Knob knob(context, 0, param::noise_filter_res, 50.0f);
    knob.setSize(60, 100);
    auto* res = param(0, param::noise_filter_res);
    // Copied into a string because later setlocale() calls may overwrite the buffer this pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"de_DE.utf8", "tr_TR.utf8"}) {
        // A null result means the system does not have this locale; the current one stays in force
        // and the round is skipped.
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        for (int v : {3, 11, 20}) {
            const auto text = res->getText(res->convertTo0to1(static_cast<float>(v)), 64); // "11 (Q 2.35)"
            // None of the tried values is 0, so text that fails to commit cannot pass by leaving
            // the old value.
            preset(0, param::noise_filter_res, 0);
            typeAndFinish(knob, text, juce::KeyPress(juce::KeyPress::returnKey));
            EXPECT_EQ(valueOf(0, param::noise_filter_res), v) << locale << " " << text;
        }
    }
    // The C locale belongs to the whole process, so leaving it changed would affect the tests that
    // run afterwards.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(ParamControl, ListParametersOpenTheListInsteadOfATextEntry)
{
    ui::WaveSelector wave(context, 0);
    wave.openTextEntry();
    EXPECT_EQ(wave.textEntry(), nullptr);
    EXPECT_EQ(menus.shown, 1);
}

TEST_F(ParamControl, MenuItemsAndThePasteRule)
{
    preset(-1, row::master_level, 5);
    ui::Knob knob(context, -1, row::master_level, 50.0f);
    // 1.0f is the top of the range, so this expects the master level's default to be its maximum.
    const auto defaultText = param(-1, row::master_level)->getText(1.0f, 64);

    struct Case {
        juce::String clipboard;
        juce::String pasteText;
        bool enabled;
    };
    const juce::String text39 = juce::String::repeatedString("9", 39);
    // The clipboard text is trimmed first, and what is left must be 1 to 39 characters long to be
    // offered. With 40 the item stays in the menu but is disabled and shows no text.
    const Case cases[] = {
        {"", "Paste value", false},
        {" \n ", "Paste value", false},
        {"  64 ", "Paste value (64)", true},
        {text39, "Paste value (" + text39 + ")", true},
        {text39 + "9", "Paste value", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard.quoted());
        const auto menu = knob.buildMenu(c.clipboard);
        std::vector<juce::PopupMenu::Item> items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.push_back(it.getItem());
        // Fatal on purpose: the checks below index the vector and would read past its end.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_TRUE(items[0].isSectionHeader);
        EXPECT_EQ(items[0].text, "Master Level");
        EXPECT_EQ(items[1].text, "Reset to default (" + defaultText + ")");
        EXPECT_EQ(items[2].text, "Type a value...");
        EXPECT_EQ(items[3].text, "Copy value");
        EXPECT_EQ(items[4].text, c.pasteText);
        EXPECT_EQ(items[4].isEnabled, c.enabled);
    }

    // The menu has to be a named variable because the iterator refers to its items without copying
    // them.
    auto menu = knob.buildMenu("64");
    juce::PopupMenu::MenuItemIterator it(menu);
    for (int i = 0; i < 5; ++i)
        it.next();
    // Runs the fifth item, the paste. It uses the text given to buildMenu(), so the system
    // clipboard plays no part in this test.
    it.getItem().action();
    EXPECT_EQ(valueOf(-1, row::master_level), 64);
    EXPECT_EQ(undoSteps(), 1);

    ui::WaveSelector wave(context, 0);
    // For a list parameter the third item opens the list in place of "Type a value...".
    auto choiceMenu = wave.buildMenu({});
    juce::PopupMenu::MenuItemIterator choiceItems(choiceMenu);
    choiceItems.next();
    choiceItems.next();
    choiceItems.next();
    EXPECT_EQ(choiceItems.getItem().text, "Choose from the list...");
}

// A host that offers its own items for every parameter (as VST3 hosts do).
struct FakeHost : juce::AudioProcessorEditorHostContext {
    struct Menu : juce::HostProvidedContextMenu {
        explicit Menu(juce::PopupMenu m) : menu(std::move(m)) {}
        juce::PopupMenu getEquivalentPopupMenu() const override { return menu; }
        void showNativeMenu(juce::Point<int>) const override {}
        juce::PopupMenu menu;
    };
    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter(const juce::AudioProcessorParameter* p) const override
    {
        // Records which parameter the menu was requested for; mutable because this override is
        // const.
        asked = p;
        // The items are copied on each call, so later additions to them appear only in a menu
        // built afterwards.
        return offer ? std::make_unique<Menu>(items) : nullptr;
    }
    bool offer = true;
    juce::PopupMenu items;
    mutable const juce::AudioProcessorParameter* asked = nullptr;
};

// A bare editor whose only job is to carry the host context to the controls.
struct PlainEditor : juce::AudioProcessorEditor {
    explicit PlainEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) {}
};

TEST_F(ParamControl, HostItemsFollowASeparatorWhenTheHostHasAny)
{
    PlainEditor editor(*processor);
    ui::Context withEditor(*processor, &editor);
    ui::Knob knob(withEditor, 0, param::tone_pitch, 50.0f);
    auto count = [](const juce::PopupMenu& menu) {
        int n = 0;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            ++n;
        return n;
    };
    EXPECT_EQ(count(knob.buildMenu({})), 5) << "no host context";

    FakeHost host;
    editor.setHostContext(&host);
    host.offer = false;
    EXPECT_EQ(count(knob.buildMenu({})), 5);
    host.offer = true;
    juce::PopupMenu::Item separator;
    // A host menu holding nothing but separators counts as empty, so no stray line may appear at
    // the end of the control's menu.
    separator.isSeparator = true;
    host.items.addItem(separator);
    EXPECT_EQ(count(knob.buildMenu({})), 5) << "only separators";

    int automated = 0;
    host.items.addItem("Show automation", [&automated] { ++automated; });
    host.items.addItem("Host item 2", false, false, [] {});
    const auto menu = knob.buildMenu({});
    EXPECT_EQ(host.asked, knob.getParam());
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        items.push_back(it.getItem());
    // Five items of the control, one separator added before the host's part, then the host's
    // three.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_TRUE(items[5].isSeparator);
    EXPECT_TRUE(items[6].isSeparator); // the host's own, kept as it gave them
    EXPECT_EQ(items[7].text, "Show automation");
    EXPECT_FALSE(items[8].isEnabled);
    items[7].action();
    EXPECT_EQ(automated, 1);
    // Locals are destroyed in reverse order, so host goes before editor, which would be left with
    // a dangling pointer.
    editor.setHostContext(nullptr);
}

TEST_F(ParamControl, RightClickShowsTheMenuAtTheControl)
{
    ui::Knob knob(context, 0, param::tone_pitch, 50.0f);
    // The menu opens on the press itself: no release is sent and the loop is not pumped.
    Mouse(knob).down({30, 20}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ(menus.shown, 1);
    EXPECT_EQ(menus.lastTarget, &knob);
    EXPECT_EQ(menus.items().front().text, param(0, param::tone_pitch)->getName(128));
}

// The menu outlives its control here, so its actions have to notice that the control is gone
// before touching it.
TEST_F(ParamControl, MenuActionsDoNothingOnceTheControlIsGone)
{
    auto knob = std::make_unique<ui::Knob>(context, 0, param::tone_pitch, 50.0f);
    // 7 is neither the default of 120 nor the offered 64, so a reset or a paste that still worked
    // would show.
    preset(0, param::tone_pitch, 7);
    auto menu = knob->buildMenu("64");
    knob.reset();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().action)
            it.getItem().action();
    EXPECT_EQ(valueOf(0, param::tone_pitch), 7);
}

// Counts the repaints of the component it is attached to.
struct RepaintCounter : juce::CachedComponentImage {
    int& count;
    explicit RepaintCounter(int& n) : count(n) {}
    void paint(juce::Graphics&) override {}
    // JUCE calls either this or invalidate() for a repaint, so both count. Returning true lets the
    // repaint carry on as usual.
    bool invalidateAll() override { return ++count, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count, true; }
    void releaseResources() override {}
};

TEST_F(ParamControl, RefreshRepaintsOnlyWhatChanged)
{
    juce::String caption = "A";
    bool enabled = true;
    ui::Knob knob(context, 0, param::tone_spectra, 50.0f);
    knob.labelFunction = [&caption] { return caption; };
    knob.enabledFunction = [&enabled] { return enabled; };
    // JUCE drops repaint requests of an invisible component, and the counter would stay at 0.
    knob.setVisible(true);
    int repaints = 0;
    // The component takes ownership of the counter object.
    knob.setCachedComponentImage(new RepaintCounter(repaints));
    // Attaching the image causes a repaint by itself, which must not be counted.
    repaints = 0;

    knob.refresh();
    EXPECT_EQ(repaints, 1) << "the first refresh shows everything";
    knob.refresh();
    EXPECT_EQ(repaints, 1);
    preset(0, param::tone_spectra, 70);
    knob.refresh();
    // The second call finds nothing new, so the pair adds one repaint, not two.
    knob.refresh();
    EXPECT_EQ(repaints, 2);
    caption = "B";
    knob.refresh();
    EXPECT_EQ(repaints, 3);
    enabled = false;
    knob.refresh();
    EXPECT_EQ(repaints, 4);
#if !ZARVO_SINGLE_EDITION
    // Soloing the fourth channel alters how this knob looks although its own value, caption and
    // enabled state stay the same.
    preset(3, row::solo, 1); // channel 1 falls silent
    knob.refresh();
    EXPECT_EQ(repaints, 5);
#endif
    knob.refresh();
    EXPECT_EQ(repaints, ZARVO_SINGLE_EDITION ? 4 : 5);
}

TEST_F(ParamControl, TooltipNamesTheParameterAndAnUnusedOne)
{
    ui::Knob knob(context, 0, param::tone_spectra, 50.0f);
    EXPECT_TRUE(knob.getTooltip().startsWith(param(0, param::tone_spectra)->getName(128) + ": "));
    EXPECT_FALSE(knob.getTooltip().endsWith(" (not used by this wave)"));
    // No refresh() follows, so the tooltip has to ask enabledFunction each time it is read.
    knob.enabledFunction = [] { return false; };
    EXPECT_TRUE(knob.getTooltip().endsWith(" (not used by this wave)"));
}

TEST_F(ParamControl, DestroyingMidDragClosesTheEdit)
{
    preset(0, param::tone_pitch, 0);
    auto knob = std::make_unique<ui::Knob>(context, 0, param::tone_pitch, 50.0f);
    Mouse mouse(*knob);
    mouse.down({30, 20});
    // Moves 50 pixels up from the press. No release follows, so the gesture is still open when the
    // knob is destroyed.
    mouse.drag({30, -30});
    EXPECT_EQ(gestures.begun, 1);
    knob.reset();
    EXPECT_EQ(gestures.ended, 1);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ParamControl, WithoutAParameterNothingIsDrawnOrEdited)
{
    // The wave and level kinds are left out because they take no id and so cannot be given 999,
    // which belongs to no parameter.
    for (const char* kind : {"knob", "segments", "toggle", "text"}) {
        SCOPED_TRACE(kind);
        auto control = makeKind(context, kind, 0, 999);
        EXPECT_EQ(control->getParam(), nullptr);
        EXPECT_EQ(control->value(), 0);
        EXPECT_EQ(control->getTooltip(), "");
        const auto image = control->createComponentSnapshot(control->getLocalBounds());
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
        // Tries the drag, double click, Ctrl click, right click, wheel and direct calls in turn;
        // none may reach the missing parameter.
        Mouse mouse(*control);
        mouse.down({30, 20});
        mouse.drag({30, -200});
        mouse.up({30, -200});
        mouse.doubleClick({30, 80});
        mouse.click({30, 20}, Mouse::leftWith(juce::ModifierKeys::ctrlModifier));
        mouse.down({30, 20}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
        mouse.wheel(1.0f);
        control->openTextEntry();
        control->openList();
        control->resetToDefault();
        // Gives a delayed click time to act before the checks.
        uitest::pump(ui::ParamControl::clickDelayMs + 100);
        EXPECT_EQ(control->textEntry(), nullptr);
    }
    EXPECT_EQ(menus.shown, 0);
    EXPECT_EQ(gestures.begun, 0);
    EXPECT_FALSE(processor->canUndo());
}

} // namespace
