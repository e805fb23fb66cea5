/*
 * Tests the small controls of the setup page with simulated mouse and key input: a value row, a
 * text button, labelled segments and the field that edits a channel name. Rows write into a plain
 * integer in the fixture, while the name tests go through a processor and its undo history. Menus
 * and deferred deletions happen later on the message loop, so tests pump it before they check
 * those results.
 */
#include "ControlFixture.h"
#include "ui/ActionText.h"
#include "ui/LabelledSegments.h"
#include "ui/NameEntry.h"
#include "ui/ParamControl.h"
#include "ui/SetupRow.h"
#include "ui/Theme.h"

namespace {

using uitest::Mouse;
namespace param = zarvo::param;

// A row over a plain integer, counting its sets.
struct RowFixture : uitest::ControlFixture {
    // The row reads and writes the fixture through callbacks that capture it, so a row must not
    // outlive its fixture. Tests can change stored directly and the row sees the new value at its
    // next read.
    std::unique_ptr<ui::SetupRow> makeRow(int minimum, int maximum, int reset)
    {
        auto row = std::make_unique<ui::SetupRow>(
            "MIDI NOTE", "MIDI note that plays this channel", [this] { return stored; },
            [this](int v) {
                stored = v;
                ++sets;
            },
            [](int v) { return "n" + juce::String(v); }, minimum, maximum, reset);
        // The mouse positions used below, mostly (50, 10), have to fall inside this size.
        row->setSize(200, 22);
        return row;
    }
    int stored = 0;
    int sets = 0;
};

using SetupRow = RowFixture;

// 0 to 127 is 128 values: ten groups of 12 make 120, and the last group holds the remaining 8.
TEST_F(SetupRow, LongRangesSplitIntoSubmenusOfTwelve)
{
    stored = 62;
    auto row = makeRow(0, 127, 36);
    const auto menu = row->buildValueMenu();
    std::vector<juce::PopupMenu::Item> groups;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        groups.push_back(it.getItem());
    ASSERT_EQ(groups.size(), 11u);
    EXPECT_EQ(groups[0].text, "n0 to n11");
    EXPECT_EQ(groups[10].text, "n120 to n127");
    for (size_t g = 0; g < groups.size(); ++g) {
        // An assertion rather than an expectation, as the next line dereferences the submenu.
        ASSERT_NE(groups[g].subMenu, nullptr);
        EXPECT_EQ(groups[g].subMenu->getNumItems(), g < 10 ? 12 : 8);
        EXPECT_EQ(groups[g].isTicked, g == 5) << g; // 60..71 holds 62
    }
    juce::PopupMenu::MenuItemIterator inner(*groups[5].subMenu);
    for (int v = 60; inner.next(); ++v) {
        // The offset of one keeps the minimum off ID 0, which JUCE popup menus return when they
        // are dismissed.
        EXPECT_EQ(inner.getItem().itemID, v + 1); // value - minimum + 1
        EXPECT_EQ(inner.getItem().text, "n" + juce::String(v));
        EXPECT_EQ(inner.getItem().isTicked, v == 62);
    }
}

TEST_F(SetupRow, ShortRangesListEveryValueAndTheChoiceIsSet)
{
    stored = 3;
    auto row = makeRow(1, 16, 1);
    bool extended = false;
    row->extendMenu = [&extended](juce::PopupMenu& menu) {
        extended = true;
        menu.addItem("Learn", [] {});
    };
    Mouse mouse(*row);
    // A single click opens the menu after a delay, because a double click may still follow and
    // mean something else.
    clickPastTheDelay(mouse, {50, 10}, [&] { return menus.shown == 0; });
    ASSERT_EQ(menus.shown, 1);
    const auto items = menus.items();
    ASSERT_EQ(items.size(), 18u); // 16 values, a separator, the owner's item
    EXPECT_EQ(items[0].itemID, 1);
    EXPECT_EQ(items[0].text, "n1");
    EXPECT_TRUE(items[2].isTicked);
    EXPECT_TRUE(items[16].isSeparator);
    EXPECT_EQ(items[17].text, "Learn");
    EXPECT_TRUE(extended);
    // With a minimum of 1, ID 10 stands for the value 10. The later choice of 0 is a dismissed
    // menu and must leave that value alone.
    menus.choose(10);
    EXPECT_EQ(stored, 10);
    menus.choose(0);
    EXPECT_EQ(stored, 10);
}

// Dragging up raises the value, and the distance counts from the press. Half steps land on the
// even value: 25 pixels are 2.5 steps and take 40 to 42, while 35 pixels are 3.5 steps and take it
// to 44. With shift, 25 pixels are 1.25 steps and give 41. Dragging 500 pixels down would pass the
// minimum, so it stops at 0.
TEST_F(SetupRow, DragStepsPerTenPixelsOrTwentyWithShift)
{
    struct Case {
        float dy;
        bool fine;
        int expected;
    };
    auto row = makeRow(0, 127, 36);
    Mouse mouse(*row);
    for (const auto& c : {Case {-25, true, 41}, Case {-25, false, 42}, Case {-2, false, 40}, Case {300, false, 10},
                          Case {500, false, 0}, Case {-35, false, 44}}) {
        // Each case starts from 40 again, so that its result does not depend on the case before.
        stored = 40;
        const auto mods = Mouse::leftWith(c.fine ? juce::ModifierKeys::shiftModifier : 0);
        mouse.down({50, 10}, mods);
        mouse.drag({50, 10 + c.dy}, mods);
        mouse.up({50, 10 + c.dy}, mods);
        EXPECT_EQ(stored, c.expected) << c.dy << (c.fine ? " fine" : "");
    }
    // Waits past the click delay so that a menu wrongly queued by one of the longer drags would
    // have opened and been counted.
    uitest::pump(ui::ParamControl::clickDelayMs + 100);
    EXPECT_EQ(menus.shown, 1) << "only the 2-pixel move was a click";
}

TEST_F(SetupRow, WheelDoubleClickCtrlAndRightClick)
{
    stored = 10;
    auto row = makeRow(0, 12, 5);
    Mouse mouse(*row);
    // Even a tiny wheel movement moves the value by a whole step.
    mouse.wheel(0.01f);
    EXPECT_EQ(stored, 11);
    // The range ends at 12, so the second of these turns has nothing to change. The two counted
    // sets are 10 to 11 and 11 to 12.
    mouse.wheel(3.0f);
    mouse.wheel(3.0f);
    EXPECT_EQ(stored, 12);
    EXPECT_EQ(sets, 2) << "an unchanged value is not set again";
    // With the last argument true, a positive delta steps down instead of up.
    mouse.wheel(0.5f, false, {}, true);
    EXPECT_EQ(stored, 11);

    mouse.doubleClick({50, 10});
    EXPECT_EQ(stored, 5);
    // The wait is needed for the check to mean anything: a menu left pending by the first click
    // would open during it.
    uitest::pump(ui::ParamControl::clickDelayMs + 100);
    EXPECT_EQ(menus.shown, 0) << "the double click cancels the pending menu";

    stored = 9;
    // The reset happens on the press itself; no release is sent.
    mouse.down({50, 10}, Mouse::leftWith(juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(stored, 5);

    // Moves off the default again, so that the next reset can be told from the last one.
    stored = 9;
    // Unlike a left click, this opens the menu at once, without pumping the message loop.
    mouse.down({50, 10}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ(menus.shown, 1);
    const auto items = menus.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].isSectionHeader);
    EXPECT_EQ(items[0].text, "MIDI note that plays this channel");
    EXPECT_EQ(items[1].text, "Reset to default (n5)");
    items[1].action();
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(row->getTooltip(), "MIDI note that plays this channel: n5");
}

using ActionText = uitest::ControlFixture;

// A run needs a left press and release with next to no movement between them. Leaving the control
// cancels it, and so does a move of 3 pixels within it.
TEST_F(ActionText, RunsOnlyOnAStillClickWhileEnabled)
{
    int runs = 0;
    ui::ActionText action("Random channel", [&runs] { ++runs; });
    action.setSize(action.preferredWidth(), 20);
    Mouse mouse(action);
    mouse.click({5, 5});
    EXPECT_EQ(runs, 1);

    mouse.down({5, 5});
    mouse.up({5, 40}); // dragged off
    mouse.down({5, 5});
    mouse.up({8, 5}); // moved, still inside
    mouse.click({5, 5}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(runs, 1);

    bool enabled = false;
    // Asked again for each click, so flipping the captured flag is enough to enable the control.
    action.enabledFunction = [&enabled] { return enabled; };
    mouse.click({5, 5});
    EXPECT_EQ(runs, 1);
    enabled = true;
    mouse.click({5, 5});
    EXPECT_EQ(runs, 2);
}

TEST_F(ActionText, DisabledDrawsAtFortyFivePercent)
{
    ui::ActionText action("copy", [] {});
    action.setSize(80, 20);
    EXPECT_GT(action.preferredWidth(), 2);
    action.enabledFunction = [] { return false; };
    const auto image = action.createComponentSnapshot(action.getLocalBounds());
    // Edge pixels of the letters are fainter through antialiasing, so the highest alpha in the
    // picture stands for the opacity of the text as a whole.
    int strongest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            strongest = juce::jmax(strongest, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
    EXPECT_NEAR(strongest, 115, 2); // round(255 x 0.45)
}

using LabelledSegments = uitest::ControlFixture;

TEST_F(LabelledSegments, PlacesTheSegmentsAndLetsThemTakeTheClicks)
{
    const std::vector<ui::Segment> cells {{"OFF", 0, 0}, {"ON", 1, 1}};
    ui::LabelledSegments left(context, 0, param::mute_group, cells, "GROUP", true);
    left.setSize(300, 60);
    // getComponentAt finds nothing in a component that is not visible, so the hit checks at the
    // end depend on this.
    left.setVisible(true);
    const int sw = left.segments.preferredWidth();
    EXPECT_EQ(left.segments.getBounds(), juce::Rectangle<int>(0, 18, sw, 24));

    ui::LabelledSegments centred(context, 0, param::mute_group, cells, "GROUP", false);
    centred.setSize(301, 80);
    // An odd width checks the rounding: the spare space is halved and rounded down, so 201 spare
    // pixels would put the segments at x 100.
    EXPECT_EQ(centred.segments.getBounds(), juce::Rectangle<int>((301 - sw) / 2, 15, sw, 24));
    // Narrower than the segments want to be, so they shrink to the width there is.
    centred.setSize(20, 80);
    EXPECT_EQ(centred.segments.getWidth(), 20);

    // y 25 lies within the segments, which cover y 18 to 41. y 5 is above them, where the control
    // takes no clicks itself.
    EXPECT_EQ(left.getComponentAt(5, 25), &left.segments);
    EXPECT_EQ(left.getComponentAt(5, 5), nullptr);
}

using NameEntry = uitest::ControlFixture;

// Hands each character straight to the editor, so the tests need neither a real window nor
// keyboard focus.
void typeKeys(juce::TextEditor& editor, const juce::String& text)
{
    for (auto c : text)
        editor.keyPressed(juce::KeyPress(static_cast<int>(c), {}, c));
}

TEST_F(NameEntry, ReturnCommitsOnceAsOneUndoStep)
{
    juce::Component page;
    page.setSize(400, 100);
    ui::NameEntry entry;
    processor->setChannelName(0, "Kick");
    entry.open(page, {10, 10, 200, 18}, 16.0f, context, 0);
    auto* editor = entry.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getParentComponent(), &page);
    // The 18 pixels asked for are raised to 22; the 30 asked for in the next test are kept.
    EXPECT_EQ(editor->getHeight(), 22);
    EXPECT_EQ(editor->getText(), "Kick");
    // The whole name starts out selected, so typing replaces it.
    EXPECT_EQ(editor->getHighlightedText(), "Kick");

    typeKeys(*editor, "ABCDEFGHIJKLMNOPQ"); // 17 characters over the selection
    EXPECT_EQ(editor->getText(), "ABCDEFGHIJKLMNOP");
    // The commit hides the field at once but deletes it later from the message loop. That is why
    // the editor pointer can still be used up to the pump below, and not after it.
    editor->onReturnKey();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(processor->getChannelName(0), "ABCDEFGHIJKLMNOP");
    // Gives the field a different text, so that a second commit would be seen in the channel name.
    editor->setText("Other");
    editor->onFocusLost(); // the focus loss that follows Return
    EXPECT_EQ(processor->getChannelName(0), "ABCDEFGHIJKLMNOP");
    uitest::pump(30);
    EXPECT_EQ(entry.editor(), nullptr);
    EXPECT_EQ(page.getNumChildComponents(), 0);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(NameEntry, EscapeAndAnUnchangedNameLeaveNoStep)
{
    // Declared before the entry and so destroyed after it, since the entry's field is a child of
    // this page.
    juce::Component page;
    ui::NameEntry entry;
    entry.open(page, {0, 0, 100, 30}, 16.0f, context, 0);
    entry.editor()->setText("Snare");
    entry.editor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    uitest::pump(30);
    EXPECT_EQ(processor->getChannelName(0), "");

    entry.open(page, {0, 0, 100, 30}, 16.0f, context, 0);
    EXPECT_EQ(entry.editor()->getHeight(), 30);
    // Losing focus with the text untouched must not add an undo step.
    entry.editor()->onFocusLost();
    EXPECT_FALSE(processor->canUndo());
}

// Opens a second field while the first still waits to be deleted. The deferred deletion has to
// remove the field it was queued for, not whichever one is current when it runs.
TEST_F(NameEntry, ReopeningReplacesTheField)
{
    juce::Component page;
    ui::NameEntry entry;
    entry.open(page, {0, 0, 100, 20}, 16.0f, context, 0);
    auto* first = entry.editor();
    first->setText("One");
    first->onReturnKey(); // its deletion is pending
    entry.open(page, {0, 0, 100, 20}, 16.0f, context, 0);
    auto* second = entry.editor();
    uitest::pump(30);
    EXPECT_EQ(entry.editor(), second) << "the pending deletion leaves the newer field alone";
    EXPECT_EQ(page.getNumChildComponents(), 1);
}

TEST_F(NameEntry, CallbacksOutlivingTheEntryDoNothing)
{
    juce::Component page;
    auto entry = std::make_unique<ui::NameEntry>();
    entry->open(page, {0, 0, 100, 20}, 16.0f, context, 0);
    auto* editor = entry->editor();
    // A copy of the callback, so the test calls it from outside the field that holds it.
    const auto onReturn = editor->onReturnKey;
    editor->setText("Tom");
    onReturn(); // commits, and leaves a deferred deletion behind
    // The entry goes while its deletion is still queued, so the queued call runs without it during
    // the pump. The field must still leave the page.
    entry.reset();
    uitest::pump(30);
    EXPECT_EQ(processor->getChannelName(0), "Tom");
    EXPECT_EQ(page.getNumChildComponents(), 0);
}

#if ZARVO_SINGLE_EDITION
// Channel 1 does not exist in this edition: its field opens empty, and a commit changes neither
// channel and adds no undo step.
TEST_F(NameEntry, SingleNamesOnlyItsOneChannel)
{
    juce::Component page;
    ui::NameEntry entry;
    processor->setChannelName(0, "Kick");
    entry.open(page, {0, 0, 100, 20}, 16.0f, context, 1);
    EXPECT_EQ(entry.editor()->getText(), "");
    entry.editor()->setText("Snare");
    entry.editor()->onReturnKey();
    EXPECT_EQ(processor->getChannelName(0), "Kick");
    EXPECT_EQ(processor->getChannelName(1), "");
    EXPECT_FALSE(processor->canUndo());
    uitest::pump(30);
}
#else
// Channel 5 is the last one that takes a name; 6 opens an empty field whose commit is dropped.
TEST_F(NameEntry, ChannelsOutsideTheKitStoreNothing)
{
    juce::Component page;
    ui::NameEntry entry;
    processor->setChannelName(5, "Ride");
    entry.open(page, {0, 0, 100, 20}, 16.0f, context, 5);
    EXPECT_EQ(entry.editor()->getText(), "Ride");
    // Opens over the field for channel 5 without closing it first, so this also relies on open()
    // replacing a field.
    entry.open(page, {0, 0, 100, 20}, 16.0f, context, 6);
    EXPECT_EQ(entry.editor()->getText(), "");
    entry.editor()->setText("Crash");
    entry.editor()->onReturnKey();
    // This also relies on setChannelName adding no undo step of its own when the test sets up
    // "Ride".
    EXPECT_FALSE(processor->canUndo());
    // Lets the deferred deletion run while the page still exists.
    uitest::pump(30);
}
#endif

} // namespace
