// The kit page and its channel columns. The Single edition never shows the page, but
// it compiles it: the cases that need one channel run in both editions.
#include "ControlFixture.h"
#include "RepaintRecorder.h"
#include "processor/Edition.h"
#include "ui/Actions.h"
#include "ui/Fonts.h"
#include "ui/KitPage.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using uitest::Mouse;
namespace row = zarvo::host::row;
namespace param = zarvo::param;

// Longer than the delay of a name click, with 250 ms to spare for a late timer. Tests that expect
// no page wait just as long, or they would pass before the click could act.
constexpr int waitForDelayedClick = ui::KitColumn::nameClickDelayMs + 250;

// How many pixels of a rectangle of the image have exactly this colour.
int pixelsOf(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Counts exact matches only. The smoothed edges of text are mixtures of two colours and do not
    // count, which is why the tests compare with low thresholds and not with exact numbers of
    // pixels.
    int n = 0;
    // Clipped to the image, so that the loops read no pixel outside it. A rectangle wholly outside
    // gives 0.
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt(x, y) == colour ? 1 : 0;
    return n;
}

juce::Image snapshot(juce::Component& component) { return component.createComponentSnapshot(component.getLocalBounds()); }

// A kit page at its size in the editor, with actions that record what they were asked.
class KitPageTest : public uitest::ControlFixture {
protected:
    KitPageTest()
    {
        // All four actions are set before the page is built with them. Each one only records its
        // call, so a test can tell both that an action was asked for and how often.
        actions.showPage = [this](int page) { pages.push_back(page); };
        actions.showChannelMenu = [this](int channel, juce::Component* target) {
            channelMenus.emplace_back(channel, target);
        };
        actions.saveKit = [this] { ++saves; };
        actions.randomKit = [this] { ++randomKits; };
        page = std::make_unique<ui::KitPage>(context, actions);
        // The fixed rectangles expected below hold for this size only.
        page->setSize(1440, 748);
    }

    ui::KitColumn& column(int c) { return page->column(c); }

    // Declared before page and so destroyed after it, since the page is built with these actions.
    ui::Actions actions;
    std::unique_ptr<ui::KitPage> page;
    std::vector<int> pages;
    std::vector<std::pair<int, juce::Component*>> channelMenus;
    int saves = 0;
    int randomKits = 0;
};

TEST_F(KitPageTest, FixedRectangles)
{
    struct Case {
        juce::Component* component;
        juce::Rectangle<int> expected;
    };
    // The six columns share the 1180 px from x = 260 to 1440, which is 196.67 px each. Their edges
    // are rounded to whole pixels, so the widths vary between 197 and 196 while each column starts
    // exactly where the one before it ends: 260 + 197 = 457, 457 + 196 = 653.
    const Case cases[] {
        { &page->saveText(), { 28, 18, 200, 18 } },
        { &page->randomKitText(), { 28, 49, 200, 18 } },
        { &page->midiInRow(), { 28, 142, 204, 18 } },
        { &page->readoutBox(), { 28, 581, 204, 135 } },
        { &column(0), { 260, 2, 197, 714 } },
        { &column(1), { 457, 2, 196, 714 } },
        { &column(2), { 653, 2, 197, 714 } },
        { &column(3), { 850, 2, 197, 714 } },
        { &column(4), { 1047, 2, 196, 714 } },
        { &column(5), { 1243, 2, 197, 714 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.component->getBounds(), c.expected) << c.component->getBounds().toString();

    // Text-derived widths: fixed positions, widths from the texts.
    auto& undo = page->undoText();
    // These positions form a chain: redo starts 16 px after the end of undo, and the echo division
    // and tempo follow the sync toggle in the same way. A wider text moves everything to its
    // right, so the test measures from the neighbour and not from fixed numbers.
    auto& redo = page->redoText();
    EXPECT_EQ(undo.getPosition(), juce::Point<int>(28, 80));
    EXPECT_EQ(redo.getPosition(), juce::Point<int>(undo.getRight() + 16, 80));
    EXPECT_GT(undo.getWidth(), 0);
    EXPECT_EQ(undo.getWidth(), undo.preferredWidth());
    auto& sync = page->echoSyncToggle();
    EXPECT_EQ(sync.getBounds(), juce::Rectangle<int>(72, 109, sync.preferredWidth(), 20));
    EXPECT_EQ(page->echoDivisionText().getBounds(), juce::Rectangle<int>(sync.getRight() + 10, 110, 44, 18));
    EXPECT_EQ(page->echoTempoText().getBounds(),
              juce::Rectangle<int>(page->echoDivisionText().getRight() + 6, 110, 70, 18));
    EXPECT_LE(page->echoTempoText().getRight(), ui::KitPage::columnsLeft) << "the echo group stays left of the columns";
}

TEST_F(KitPageTest, ColumnLayoutInBothWidths)
{
    // Columns 0 and 1 are enough, as they have the two widths that occur.
    for (int c : { 0, 1 }) { // 197 and 196 px wide
        auto& col = column(c);
        const int w = col.getWidth();
        // Two knobs share the width less 36 px: 14 at either side and 8 between them. Both widths
        // give 80 after the integer division, so the right knob starts at 80 + 22 = 102 and ends
        // at 182. The odd pixel of the 197 px column stays at its right edge.
        const int d = (w - 36) / 2;
        const auto& knobs = col.knobList();
        ASSERT_EQ(knobs.size(), 8u);
        const int ids[] { param::tone_pitch, param::tone_bend, param::tone_decay, param::mix,
                          param::noise_filter_freq, param::noise_decay, param::click_level, param::dist_amount };
        // Knobs fill the column row by row, with even indices on the left. Rows are 128 px apart:
        // knob 7 is in row 3, at 178 + 3 * 128 = 562, and ends at 562 + 103 = 665.
        for (int k = 0; k < 8; ++k) {
            const auto& knob = *knobs[static_cast<size_t>(k)];
            EXPECT_EQ(knob.getBounds(), juce::Rectangle<int>(k % 2 == 0 ? 14 : d + 22, 178 + 128 * (k / 2), d, 103))
                << k;
            EXPECT_EQ(knob.getControlId(), ids[k]);
        }
        EXPECT_EQ(knobs[7]->getBottom(), 665);
        EXPECT_EQ(col.levelValue().getBounds(), juce::Rectangle<int>(14, 688, 28, 20));
        EXPECT_EQ(col.panValue().getBounds(), juce::Rectangle<int>(w - 52, 688, 38, 20));
        // The slider takes what the two values leave. It runs from 48 to w - 60, so it starts 6 px
        // after the level and ends 8 px before the pan value.
        EXPECT_EQ(col.levelSlider().getBounds(), juce::Rectangle<int>(48, 688, w - 108, 20));
        EXPECT_LT(col.levelValue().getRight(), col.levelSlider().getX());
        EXPECT_LT(col.levelSlider().getRight(), col.panValue().getX());

        auto& m = col.muteToggle();
        auto& s = col.soloToggle();
        auto& g = col.groupToggle();
        EXPECT_EQ(m.getBounds(), juce::Rectangle<int>(14, 140, m.preferredWidth(), 20));
        EXPECT_EQ(s.getBounds(), juce::Rectangle<int>(m.getRight() + 6, 140, s.preferredWidth(), 20));
        // The group toggle is laid out from the right edge and the other two from the left, so the
        // free space between them shrinks with the column.
        EXPECT_EQ(g.getRight(), w - 14);
        EXPECT_EQ(g.getWidth(), g.preferredWidth());
        EXPECT_GT(g.getX(), s.getRight() + 40) << "room for a badge";
    }
}

// The name ends 10 px before the MIDI note starts, whatever the note.
TEST_F(KitPageTest, NameAreaMakesRoomForTheNote)
{
    auto& col = column(0);
    // Must match the font in which the note is measured for the layout, or the widths compared
    // below mean nothing.
    const auto font = ui::textFont(20.0f, false, 0.08f);
    float narrowest = 1.0e6f;
    // Every MIDI note is tried, because the width of its text varies: "C#-2" takes more room than
    // "G8".
    for (int note = 0; note <= 127; ++note) {
        processor->setChannelSetting(ChannelSetting::midiNote, 0, note);
        const auto area = col.nameArea();
        EXPECT_EQ(col.noteText(), ui::noteName(note));
        // The note is aligned to the right, 14 px from the column's edge, so its left end follows
        // from the width of its text.
        const float noteLeft = static_cast<float>(col.getWidth()) - 14.0f - font.getStringWidthFloat(col.noteText());
        EXPECT_LE(area.getRight() + 10.0f, noteLeft) << note;
        EXPECT_EQ(area.getX(), 14.0f);
        EXPECT_EQ(area.getY(), 110.0f);
        EXPECT_EQ(area.getHeight(), 24.0f);
        narrowest = std::min(narrowest, area.getWidth());
    }
    EXPECT_GT(narrowest, 100.0f) << "a name keeps most of the column";
}

TEST_F(KitPageTest, ColumnsShowTheirChannelsNotes)
{
    // Octaves start at -2, so a note's octave is note / 12 - 2: 36 gives 3 - 2 = 1, "C1"; 61 gives
    // 5 - 2 = 3 with remainder 1, "C#3"; 127 gives 10 - 2 = 8 with remainder 7, "G8". The four
    // cases repeat for channels 4 and 5.
    const std::pair<int, const char*> cases[] { { 36, "C1" }, { 61, "C#3" }, { 0, "C-2" }, { 127, "G8" } };
    const int channels = zarvo::edition::playedChannels;
    for (int c = 0; c < 6; ++c)
        processor->setChannelSetting(ChannelSetting::midiNote, c, cases[c % 4].first);
    // All six channels are set above, but only those the edition plays are compared.
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(column(c).noteText(), cases[c % 4].second) << c;
    // No refresh in between: the text comes from the current setting and not from a value stored
    // at construction.
    processor->setChannelSetting(ChannelSetting::midiNote, 0, 38);
    EXPECT_EQ(column(0).noteText(), "D1");
}

TEST_F(KitPageTest, NameClickShowsThePageAfterTheDelay)
{
    auto& col = column(0);
    Mouse mouse(col);
    mouse.click(col.nameArea().getCentre());
    EXPECT_TRUE(pages.empty()) << "waits for a possible double click";
    uitest::pump(waitForDelayedClick);
    // Page numbers are one above channel indices, so channel 0 shows page 1.
    EXPECT_EQ(pages, std::vector<int> { 1 });
    EXPECT_EQ(col.nameField(), nullptr);
}

TEST_F(KitPageTest, DoubleClickOnTheNameRenamesOnly)
{
    processor->setChannelName(0, "Kick");
    auto& col = column(0);
    Mouse(col).doubleClick(col.nameArea().getCentre());
    ASSERT_NE(col.nameField(), nullptr);
    EXPECT_TRUE(col.isRenaming());
    EXPECT_EQ(col.nameField()->getText(), "Kick");
    // The field is larger than the name area by 4 px at the left and right and 1 px at the top and
    // bottom.
    EXPECT_EQ(col.nameField()->getBounds(), col.nameArea().expanded(4.0f, 1.0f).toNearestInt());
    // The first half of a double click is a click on the name as well. Only waiting past the delay
    // shows that opening the field has cancelled it.
    uitest::pump(waitForDelayedClick);
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(channelMenus.empty());

    // Closed again within the delay: the first click still does nothing.
    col.nameField()->onEscapeKey();
    uitest::pump(30);
    Mouse(col).doubleClick(col.nameArea().getCentre());
    ASSERT_TRUE(col.isRenaming());
    // With the field closed again, an open rename can no longer hold the page back. The pending
    // click itself must be gone.
    col.nameField()->onEscapeKey();
    EXPECT_FALSE(col.isRenaming());
    uitest::pump(waitForDelayedClick);
    EXPECT_TRUE(pages.empty());
}

TEST_F(KitPageTest, HeadClicksBesideTheNameActAtOnce)
{
    auto& col = column(0);
    Mouse mouse(col);
    // There is no pump() in this test: a click off the name has no rename to wait for, so the page
    // must be asked for before click() returns.
    mouse.click({ 40.0f, 60.0f }); // on the number
    EXPECT_EQ(pages, std::vector<int> { 1 });
    mouse.click({ static_cast<float>(col.getWidth()) - 20.0f, 120.0f }); // on the note
    EXPECT_EQ(pages, (std::vector<int> { 1, 1 }));
    // One entry is added and not two, so the second press of a double click is ignored here.
    mouse.doubleClick({ 40.0f, 60.0f }); // a double click off the name: the first click only
    EXPECT_EQ(pages, (std::vector<int> { 1, 1, 1 }));
    EXPECT_EQ(col.nameField(), nullptr);
}

TEST_F(KitPageTest, ClicksBelowTheHeadAndDragsNeverChangeThePage)
{
    auto& col = column(0);
    Mouse mouse(col);
    // The head ends with the name area, at 110 + 24 = 134, so y = 135 is just below it. y = 170
    // lies in the gap between the toggles, which end at 160, and the knobs, which start at 178.
    mouse.click({ 100.0f, 135.0f });
    mouse.click({ 100.0f, 170.0f });
    // Pressed and released within the head, but moved 20 px each way, so it is a drag and not a
    // click.
    mouse.down({ 40.0f, 60.0f });
    mouse.drag({ 60.0f, 80.0f });
    mouse.up({ 60.0f, 80.0f });
    mouse.down(col.nameArea().getCentre());
    // Released 5 px from where it was pressed, with no drag event between. The distance alone is
    // enough to rule out a click.
    mouse.up(col.nameArea().getCentre() + juce::Point<float>(5.0f, 0.0f));
    // A click taken by mistake on the name would show its page only after the delay.
    uitest::pump(waitForDelayedClick);
    EXPECT_TRUE(pages.empty());
}

TEST_F(KitPageTest, RightClickInTheHeadOpensTheChannelMenu)
{
    // The last played channel exists in both editions, and in the full one it differs from 0, so a
    // column that always reported channel 0 would fail.
    const int c = zarvo::edition::playedChannels - 1;
    auto& col = column(c);
    Mouse mouse(col);
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    mouse.click({ 40.0f, 60.0f }, right);
    mouse.click({ 40.0f, 300.0f }, right); // below the head
    ASSERT_EQ(channelMenus.size(), 1u);
    EXPECT_EQ(channelMenus[0].first, c);
    EXPECT_EQ(channelMenus[0].second, &col);

    // Opens the rename field. Until it closes, the head takes neither the right click nor the left
    // click that follow, so the count of menus stays at 1.
    mouse.doubleClick(col.nameArea().getCentre());
    mouse.click({ 40.0f, 60.0f }, right); // the rename field is open
    mouse.click({ 40.0f, 60.0f });
    EXPECT_EQ(channelMenus.size(), 1u);
    uitest::pump(waitForDelayedClick);
    EXPECT_TRUE(pages.empty());
}

TEST_F(KitPageTest, PendingNameClickIsDroppedByRenameOrDeletion)
{
    Mouse mouse(column(0));
    mouse.click(column(0).nameArea().getCentre());
    // Renaming here does not come from a double click, so it has to cancel the waiting click by
    // itself. Otherwise the page would change under the open field.
    page->renameColumn(0); // the channel menu's rename, inside the delay
    EXPECT_TRUE(column(0).isRenaming());

    // A column owned by the test, so that it can be deleted while its click is still waiting. A
    // delayed call that outlived the column would reach a destroyed object during the pump()
    // below.
    auto lone = std::make_unique<ui::KitColumn>(context, actions, 0);
    lone->setSize(197, 714);
    Mouse(*lone).click(lone->nameArea().getCentre());
    lone.reset();
    uitest::pump(waitForDelayedClick);
    EXPECT_TRUE(pages.empty());
}

TEST_F(KitPageTest, RenameColumnOnlyForExistingColumns)
{
    // The nearest indices outside 0 to 5. Both are ignored: no field opens in any column.
    page->renameColumn(-1);
    page->renameColumn(6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(column(c).nameField(), nullptr);
    const int last = zarvo::edition::playedChannels - 1;
    page->renameColumn(last);
    ASSERT_NE(column(last).nameField(), nullptr);
    // The field must be a child of the column itself, as its bounds are given in the column's
    // coordinates.
    EXPECT_EQ(column(last).nameField()->getParentComponent(), &column(last));
}

TEST_F(KitPageTest, NameTooltipByPoint)
{
    const int last = zarvo::edition::playedChannels - 1;
    auto& col = column(last);
    const auto name = col.nameArea();
    const auto expected = "Click: show channel " + juce::String(last + 1) + ". Double-click: rename it";
    // The tooltip depends on the point, because the name is painted by the column and is no
    // component with a tooltip of its own.
    EXPECT_EQ(col.tooltipAt(name.getCentre()), expected);
    EXPECT_EQ(col.tooltipAt(name.getTopLeft()), expected);
    EXPECT_EQ(col.tooltipAt({ 40.0f, 60.0f }), "");
    // 2 px past the name area is still within the gap of at least 10 px before the note, so this
    // point belongs to neither text.
    EXPECT_EQ(col.tooltipAt({ name.getRight() + 2.0f, name.getCentreY() }), "") << "the note is not the name";
}

TEST_F(KitPageTest, MidiInTextsAndClamps)
{
    const std::pair<int, const char*> texts[] { { 0, "OMNI" }, { 1, "1" }, { 10, "10" }, { 16, "16" } };
    auto& midiIn = page->midiInRow();
    // 0 stands for all channels; 1 to 16 are shown as they are.
    for (const auto& [value, text] : texts) {
        processor->setMidiChannel(value);
        EXPECT_EQ(midiIn.format(midiIn.get()), text);
    }
    EXPECT_EQ(midiIn.label, "MIDI IN");
    // The tooltip holds the current value, here 16 from the last pass of the loop.
    EXPECT_EQ(midiIn.getTooltip(), "MIDI channel of the note map (all channels: OMNI): 16");

    // Values outside 0 to 16 go to the nearer end: -3 is stored as 0, and 17 and 1000 as 16.
    const std::pair<int, int> sets[] { { -3, 0 }, { 5, 5 }, { 17, 16 }, { 1000, 16 } };
    for (const auto& [set, stored] : sets) {
        midiIn.set(set);
        EXPECT_EQ(processor->getMidiChannel(), stored) << set;
    }
    // Already at 16 from the last set, so a step up stays there and does not wrap round to OMNI.
    midiIn.stepBy(1);
    EXPECT_EQ(processor->getMidiChannel(), 16);

    Mouse(midiIn).doubleClick({ 100.0f, 9.0f });
    EXPECT_EQ(processor->getMidiChannel(), 0) << "a double click sets OMNI";
    EXPECT_FALSE(processor->canUndo()) << "the MIDI channel is no undo step";
}

TEST_F(KitPageTest, KitActionsAndUndoRedo)
{
    Mouse(page->saveText()).click({ 5.0f, 9.0f });
    Mouse(page->randomKitText()).click({ 5.0f, 9.0f });
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(randomKits, 1);

    auto& undo = page->undoText();
    auto& redo = page->redoText();
    EXPECT_FALSE(undo.isActionEnabled());
    EXPECT_FALSE(redo.isActionEnabled());
    // The pair of calls brackets the change into one undo step. That is why a single click on undo
    // brings back 25 and leaves nothing more to undo.
    processor->beginEdit();
    preset(0, param::tone_decay, 40);
    processor->endEdit();
    ASSERT_EQ(valueOf(0, param::tone_decay), 40);
    EXPECT_TRUE(undo.isActionEnabled());

    Mouse(undo).click({ 5.0f, 9.0f });
    EXPECT_EQ(valueOf(0, param::tone_decay), 25);
    EXPECT_FALSE(undo.isActionEnabled());
    EXPECT_TRUE(redo.isActionEnabled());
    Mouse(redo).click({ 5.0f, 9.0f });
    EXPECT_EQ(valueOf(0, param::tone_decay), 40);
}

TEST_F(KitPageTest, EchoTimingDimsTheUnusedValue)
{
    // -1 stands in place of a channel, since the echo belongs to the whole kit. With sync off the
    // tempo counts and the division is dimmed; with sync on it is the other way round.
    preset(-1, row::echo_sync, 0);
    EXPECT_TRUE(page->echoTempoText().isEnabledForWave());
    EXPECT_FALSE(page->echoDivisionText().isEnabledForWave());
    preset(-1, row::echo_sync, 1);
    EXPECT_FALSE(page->echoTempoText().isEnabledForWave());
    EXPECT_TRUE(page->echoDivisionText().isEnabledForWave());
    // Dimmed but not hidden, so the echo group keeps its layout.
    EXPECT_TRUE(page->echoTempoText().isVisible());
}

TEST_F(KitPageTest, HitFlashBar)
{
    auto& col = column(0);
    const int w = col.getWidth();
    // Paints the column anew on each call, so a changed flash time is seen without a refresh().
    auto pixel = [&col](int x, int y) { return col.createComponentSnapshot(col.getLocalBounds()).getPixelAt(x, y); };
    EXPECT_EQ(pixel(w / 2, 3), ui::theme::colour(0));
    // The value is the time at which the flash ends. A minute ahead keeps it lit however slow the
    // test runs.
    context.hitFlashUntil[0] = juce::Time::getMillisecondCounterHiRes() + 60000.0;
    EXPECT_EQ(pixel(w / 2, 3), ui::theme::colour(1));
    // The bar fills rows 0 to 5, so row 7 must already show the background.
    EXPECT_EQ(pixel(w / 2, 7), ui::theme::colour(0)) << "6 px high";
    EXPECT_NE(pixel(0, 300), ui::theme::colour(0)) << "the column's left line";
    EXPECT_EQ(pixel(1, 300), ui::theme::colour(0)) << "1 px wide";
}

// A column repaints only what changed since it last painted: nothing at rest, the 6-px
// flash bar alone for a hit, the whole column for its name, wave, note or state.
TEST_F(KitPageTest, ColumnRefreshRepaintsOnlyWhatChanged)
{
    // A column outside the page, so that nothing but the refresh() calls here drives its repaints.
    ui::KitColumn col(context, actions, 0);
    col.setBounds(0, 0, 197, 714);
    uitest::RepaintRecorder recorder(col);
    using Areas = std::vector<juce::Rectangle<int>>;
    const Areas whole { col.getLocalBounds() }, flashBar { { 0, 0, 197, 6 } };
    col.refresh();
    EXPECT_EQ(recorder.take(), whole) << "the first refresh paints the column";

    struct Step {
        const char* what;
        std::function<void()> change;
        Areas expected;
    };
    // The steps build on each other and cannot be reordered: "nothing while it flashes" needs the
    // hit before it, and the solo step starts from the mute. That last step changes two values,
    // which turns MUTED into SILENT, and still expects one repaint of the whole column. A knob's
    // value gives no repaint of the column.
    const Step steps[] {
        { "nothing", [] {}, {} },
        { "a hit", [this] { context.hitFlashUntil[0] = juce::Time::getMillisecondCounterHiRes() + 60000.0; }, flashBar },
        { "nothing while it flashes", [] {}, {} },
        { "the flash ends", [this] { context.hitFlashUntil[0] = 0.0; }, flashBar },
        { "another channel's hit", [this] { context.hitFlashUntil[1] = juce::Time::getMillisecondCounterHiRes() + 60000.0; }, {} },
        { "the name", [this] { processor->setChannelName(0, "Kick"); }, whole },
        { "the wave", [this] { preset(0, param::tone_wave, 7); }, whole },
        { "the MIDI note", [this] { processor->setChannelSetting(ChannelSetting::midiNote, 0, 40); }, whole },
        { "a knob", [this] { preset(0, param::tone_decay, 33); }, {} },
#if !ZARVO_SINGLE_EDITION
        { "muted", [this] { preset(0, row::mute, 1); }, whole },
        { "silenced by another's solo instead", [this] { preset(0, row::mute, 0); preset(3, row::solo, 1); }, whole },
#endif
    };
    // take() comes after every refresh, including those that expect nothing, so a stray repaint is
    // reported under the step that caused it.
    for (const auto& step : steps) {
        step.change();
        col.refresh();
        EXPECT_EQ(recorder.take(), step.expected) << step.what;
    }
}

// Without a name, the wave's code and name stand where the name would be, in the wave
// colour (palette 2); with one, the name is drawn there in palette 1 and the wave moves
// top right, beside the number.
TEST_F(KitPageTest, ColumnShowsTheWaveInPlaceOfAMissingName)
{
    auto& col = column(0);
    const int w = col.getWidth();
    const auto nameRow = col.nameArea().toNearestInt();
    // The free space at the top right starts beside the large number, so it is measured from the
    // width of "1" in the number's font.
    const float numberRight = ui::displayFont(92.0f, -0.02f).getStringWidthFloat("1") + 22.0f;
    // 33 px high for two lines: the code in the upper 16 rows and the wave's name from row 17 on,
    // which is how the checks below split it.
    const auto topRight = juce::Rectangle<float>(numberRight, 26.0f, static_cast<float>(w) - 14.0f - numberRight, 33.0f).toNearestInt();
    const auto name = ui::theme::colour(1), wave = ui::theme::colour(2);

    processor->setChannelName(0, {});
    auto image = snapshot(col);
    // Code and name share the row and the colour. Only the measured width of the code tells them
    // apart, with 6 px added so that its last letter does not count as part of the name.
    const auto codeWidth = static_cast<int>(ui::displayFont(14.0f, 0.0f).getStringWidthFloat(ui::waveCode(valueOf(0, param::tone_wave))));
    EXPECT_GT(pixelsOf(image, nameRow.withWidth(codeWidth + 6), wave), 10) << "the wave code";
    EXPECT_GT(pixelsOf(image, nameRow.withTrimmedLeft(codeWidth + 6), wave), 10) << "the wave name";
    // Exactly 0 here, unlike the thresholds above: one pixel in the name's colour would mean that
    // a name is drawn as well.
    EXPECT_EQ(pixelsOf(image, nameRow, name), 0);
    EXPECT_EQ(pixelsOf(image, topRight, wave), 0) << "the wave is not also drawn top right";

    processor->setChannelName(0, "Kick");
    image = snapshot(col);
    EXPECT_GT(pixelsOf(image, nameRow, name), 10) << "the name";
    EXPECT_EQ(pixelsOf(image, nameRow, wave), 0);
    EXPECT_GT(pixelsOf(image, topRight.withHeight(16), wave), 5) << "the wave code top right";
    EXPECT_GT(pixelsOf(image, topRight.withTrimmedTop(17), wave), 5) << "the wave name top right";
}

#if !ZARVO_SINGLE_EDITION

// MUTED and SOLO are filled badges (palette 1, the text in the column's background);
// SILENT is only outlined, its text in palette 2 on the column's background.
TEST_F(KitPageTest, MutedAndSoloBadgesAreFilledAndSilentIsOutlined)
{
    // One solo and one mute produce all three states. Channel 0 has neither and is silenced by the
    // solo of channel 1. Channel 2 is muted and also not soloed, and its own mute decides the
    // badge.
    preset(1, row::solo, 1);
    preset(2, row::mute, 1);
    struct Case {
        int channel;
        const char* state;
        bool filled;
        juce::Colour background;
    };
    const Case cases[] {
        { 0, "SILENT", false, ui::theme::colour(3) },
        { 1, "SOLO", true, ui::theme::colour(0) },
        { 2, "MUTED", true, ui::theme::colour(3) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_EQ(context.stateText(c.channel), c.state);
        auto& col = column(c.channel);
        const auto badge = col.badgeArea().toNearestInt();
        ASSERT_FALSE(badge.isEmpty());
        const auto image = snapshot(col);
        // 2 px less on each side keeps the outline out of the counts, so the same rectangle serves
        // filled and outlined badges.
        const auto inside = badge.reduced(2);
        const auto fill = ui::theme::colour(1);
        if (c.filled) {
            // Two limits hold the fill from both sides: more than half of the area must have the
            // fill colour, and more than 20 pixels must not, or the badge would be a plain block
            // without text.
            const int area = inside.getWidth() * inside.getHeight();
            const int filled = pixelsOf(image, inside, fill);
            EXPECT_GT(filled, area / 2) << "filled";
            EXPECT_GT(area - filled, 20) << "the text shows";
            EXPECT_GT(pixelsOf(image, inside, c.background), 0) << "text in the column's background";
        } else {
            EXPECT_EQ(pixelsOf(image, inside, fill), 0) << "not filled";
            EXPECT_GT(pixelsOf(image, inside, c.background), inside.getWidth() * inside.getHeight() / 2);
            // Sampled at half height on the first and last pixel column. getRight() is one past
            // the badge, hence the - 1.
            EXPECT_EQ(image.getPixelAt(badge.getX(), badge.getCentreY()), ui::theme::colour(2)) << "the outline";
            EXPECT_EQ(image.getPixelAt(badge.getRight() - 1, badge.getCentreY()), ui::theme::colour(2)) << "the outline";
        }
    }
}

TEST_F(KitPageTest, SilentColumnsAndStateBadges)
{
    preset(1, row::solo, 1);
    preset(2, row::mute, 1);
    // The tests read x = 100, y = 170, between the toggles and the knobs, where nothing but the
    // column's background is drawn.
    auto pixel = [](ui::KitColumn& col, int x, int y) {
        return col.createComponentSnapshot(col.getLocalBounds()).getPixelAt(x, y);
    };
    EXPECT_EQ(pixel(column(0), 100, 170), ui::theme::colour(3)) << "silenced by the solo";
    EXPECT_EQ(pixel(column(1), 100, 170), ui::theme::colour(0));
    EXPECT_EQ(pixel(column(2), 100, 170), ui::theme::colour(3));

    for (int c : { 0, 1, 2 }) {
        const auto badge = column(c).badgeArea();
        ASSERT_FALSE(badge.isEmpty()) << c;
        // The badge follows the solo toggle with a gap of 6 px. At y = 141 and 18 px high it is
        // centred on the toggles, which are 20 px high from y = 140.
        EXPECT_EQ(badge.getX(), static_cast<float>(column(c).soloToggle().getRight() + 6));
        EXPECT_EQ(badge.getY(), 141.0f);
        EXPECT_EQ(badge.getHeight(), 18.0f);
    }
    // Column 0 was silent only through this solo, so its badge goes without any change to channel
    // 0 itself.
    preset(1, row::solo, 0);
    EXPECT_TRUE(column(0).badgeArea().isEmpty());
}

TEST_F(KitPageTest, BadgeIsCutBeforeTheGroupToggle)
{
    preset(3, row::mute, 1);
    auto& col = column(3);
    // Measured before the column is narrowed, as the width to which the badge returns whenever
    // there is room.
    const int full = static_cast<int>(col.badgeArea().getWidth());
    for (int w = 197; w >= 60; w -= 9) {
        col.setSize(w, 714);
        const auto badge = col.badgeArea();
        // The 14 px are the gap of 6 before the badge and 8 after it. A solo toggle ending at 60
        // and a group toggle starting at 100 would leave 40 - 14 = 26 px.
        const int room = col.groupToggle().getX() - col.soloToggle().getRight() - 14;
        // Once the toggles come too close, the badge must be empty; a negative width would be
        // wrong.
        if (room <= 0) {
            EXPECT_TRUE(badge.isEmpty()) << w;
            continue;
        }
        EXPECT_EQ(badge.getWidth(), static_cast<float>(std::min(room, full))) << w;
        EXPECT_LE(badge.getRight(), static_cast<float>(col.groupToggle().getX() - 8)) << w;
    }
}

TEST_F(KitPageTest, ClicksInEveryColumnShowItsChannel)
{
    // These clicks hit the number and not the name, so all six pages arrive at once and in order.
    for (int c = 0; c < 6; ++c)
        Mouse(column(c)).click({ 40.0f, 60.0f });
    EXPECT_EQ(pages, (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
}

#else

TEST_F(KitPageTest, SingleColumnTakesNoState)
{
    auto& col = column(0);
    // The toggle exists in this edition too, but is bound to no parameter, so code that uses
    // getParam() has to allow for null.
    EXPECT_EQ(col.muteToggle().getParam(), nullptr) << "the Single edition has no mute";
    EXPECT_TRUE(col.badgeArea().isEmpty());
    // The same spot between toggles and knobs as in the full edition's tests: palette 0 is the
    // background of a column that is not silenced.
    EXPECT_EQ(col.createComponentSnapshot(col.getLocalBounds()).getPixelAt(100, 170), ui::theme::colour(0));
    EXPECT_EQ(col.noteText(), "C1") << "the MIDI note is still shown";
}

#endif

} // namespace
