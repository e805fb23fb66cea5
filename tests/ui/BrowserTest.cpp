/*
 * Drives the sound and kit browser without a window: the fixture builds a processor, a context and
 * a browser, and the tests send keys and mouse events straight to the components. What the browser
 * asks of its owner arrives in recording callbacks, while auditions show up in the processor's
 * pending preview slot. Both persist within a test, so a test clears them before the step it wants
 * to judge. The full edition adds a KITS tab and a user bank stored on disk, the single edition
 * has factory sounds only, and the compile-time switch selects the matching tests.
 */
#include "ControlFixture.h"
#include "UiTestSupport.h"

#include "content/FactoryLibrary.h"
#include "engine/ParamInfo.h"
#include "processor/PluginProcessor.h"
#include "ui/Browser.h"
#include "ui/AsciiCase.h"
#include "ui/Context.h"
#include "ui/TextDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A browser on a fresh processor, at its size on a channel page, with recording actions.
class BrowserTest : public ::testing::Test {
protected:
    // A copy of what loadSound was given, so it stays valid after the call, whatever happens to
    // the sound passed by reference.
    struct LoadedSound {
        juce::String name;
        int channel;
        int listIndex;
    };

    void SetUp() override
    {
        // The bank file must be gone before the processor exists, or kits left by an interrupted
        // run could be listed as user kits.
        clearUserBank();
        processor = std::make_unique<PluginProcessor>();
        context = std::make_unique<ui::Context>(*processor, nullptr);
        ui::BrowserActions actions;
        // The callbacks record and load nothing, so the processor's own sounds and preset position
        // stay as the test set them.
        actions.loadKit = [this](int bank, int slot) { loadedKit = std::make_pair(bank, slot); };
        actions.loadSound = [this](const Sound& s, int channel, int index) {
            loadedSound = LoadedSound{s.name, channel, index};
        };
        actions.close = [this] { ++closed; };
        actions.setPreview = [this](bool on) { previewSetting = on; };
        browser = std::make_unique<ui::Browser>(*context, std::move(actions));
        // Areas and chips are checked against fixed pixel positions, such as a first chip 204 wide
        // at (28, 82), so the browser gets a fixed size.
        browser->setBounds(0, 138, 1440, 762);
    }

    void TearDown() override
    {
        // Taken down from the user to the used: the browser refers to the context, and the context
        // to the processor.
        browser.reset();
        context.reset();
        processor.reset();
        clearUserBank();
    }

    static void clearUserBank()
    {
#if !ZARVO_SINGLE_EDITION
        // Recursive because one test puts a folder in the place of the file, which a plain file
        // delete could not remove while it has content.
        UserBank::getFile().deleteRecursively();
#endif
    }

    void openSounds(int channel = 0)
    {
#if ZARVO_SINGLE_EDITION
        juce::ignoreUnused(channel);
        // This edition's show takes no tab or channel, so the argument is dropped here and the
        // shared tests can call openSounds in both editions.
        browser->show();
#else
        browser->show(ui::Browser::soundsTab, channel);
#endif
    }

    // The index is not checked: a -1 for no row would read outside the list, so tests make sure of
    // a row first where one may be absent. The reference lasts until the browser rebuilds its
    // rows.
    const ui::Browser::Row& row(int r) const { return browser->getRows()[static_cast<size_t>(r)]; }

    int countRows(int kind) const
    {
        int n = 0;
        for (const auto& r : browser->getRows())
            n += r.kind == kind ? 1 : 0;
        return n;
    }

    // Passes on whether the browser used the key. In JUCE a false result lets the key travel on to
    // the parent component.
    bool press(int keyCode) { return browser->keyPressed(juce::KeyPress(keyCode)); }

    void click(juce::Point<int> at)
    {
        const auto p = at.toFloat();
        const auto now = juce::Time::getCurrentTime();
        // Goes straight to mouseUp with the same point for press and release and a click count of
        // 1, which is enough for the browser's own buttons. The position is relative to the
        // browser, not the screen. The list is a component of its own and is driven with
        // uitest::Mouse instead.
        browser->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, browser.get(), browser.get(), now, p, now, 1, false));
    }

    // No audio callback runs in these tests to pick up a request, so an audition stays visible
    // here until stopPreview clears it.
    bool previewPending() const { return processor->getPreviewSlots().pending.load() != nullptr; }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<ui::Context> context;
    std::unique_ptr<ui::Browser> browser;
    // Empty means the callback was never called, which a plain value could not tell apart from kit
    // 0 of bank 0 or a switch turned off.
    std::optional<std::pair<int, int>> loadedKit;
    std::optional<LoadedSound> loadedSound;
    int closed = 0;
    std::optional<bool> previewSetting;
};

} // namespace

TEST_F(BrowserTest, SoundKeyIgnoresTheEchoTempoParameter)
{
    zarvo::ChannelParams a;
    // The exact text is fixed here, so a changed default, order or separator shows up as a
    // failure.
    EXPECT_EQ(ui::Browser::soundKey(a, 0), "0,25,0,0,0,0,25,0,0,0,24,25,0,0,50,26,50,25,0,25,0,0,25,0,120,50,25,0,0,20,0,50,20,0");
    auto b = a;
    b[zarvo::param::echo_bpm] = 7;
    EXPECT_EQ(ui::Browser::soundKey(a, 3), ui::Browser::soundKey(b, 3));
    b[zarvo::param::pan] = 7;
    // The counterpart to the check above: a parameter that does belong to the sound must change
    // the key.
    EXPECT_NE(ui::Browser::soundKey(a, 3), ui::Browser::soundKey(b, 3));
}

TEST_F(BrowserTest, SoundsTabListsEveryRoleWithAllFirst)
{
    const auto& library = FactoryLibrary::instance();
    openSounds();
    // Opening may have set a filter from the channel's name. An empty role stands for ALL and
    // brings back the full list.
    browser->setRoleFilter({});
    const auto& chips = browser->getChips();
    ASSERT_EQ(chips.size(), library.roles().size() + 1);
    EXPECT_EQ(chips[0].label, "ALL");
    EXPECT_EQ(chips[0].countText, juce::String(static_cast<int>(library.sounds().size())));
    EXPECT_EQ(chips[0].bounds, juce::Rectangle<float>(28.0f, 82.0f, 204.0f, 25.0f));
    // Chips are stacked without a gap: 82 + 25 = 107.
    EXPECT_EQ(chips[1].bounds.getY(), 107.0f);
    for (size_t i = 0; i < library.roles().size(); ++i)
        EXPECT_EQ(chips[i + 1].role, library.roles()[i]);

    EXPECT_EQ(countRows(ui::Browser::itemRow), static_cast<int>(library.sounds().size()));
    // On ALL the sounds are grouped, with one heading for each role between the items.
    EXPECT_EQ(countRows(ui::Browser::groupHeading), static_cast<int>(library.roles().size()));
    // Rows follow each other without gaps, in increasing y, and the list holds them all.
    int y = 0;
    for (const auto& r : browser->getRows()) {
        EXPECT_EQ(r.y, y);
        y += r.height;
    }
    // The list is 24 pixels taller than its rows, and that strip at the bottom belongs to no row.
    EXPECT_EQ(browser->getList().getHeight(), y + 24);
    // A row owns its pixels from y up to, but not including, y + height: y - 1 is still the last
    // row, while y is already outside.
    EXPECT_EQ(browser->rowAt(y - 1), static_cast<int>(browser->getRows().size()) - 1);
    EXPECT_EQ(browser->rowAt(y), -1);
    EXPECT_EQ(browser->rowAt(-1), -1);
}

TEST_F(BrowserTest, OpeningSoundsFiltersByTheChannelNamesRole)
{
    // Written in mixed case to show that the match with the role SNARE ignores case.
    processor->setChannelName(0, "Snare");
    openSounds(0);
    EXPECT_EQ(browser->getRoleFilter(), "SNARE");
    for (const auto& r : browser->getRows()) {
        // Headings stand for no sound, so soundIndex is used for item rows only.
        if (r.kind == ui::Browser::itemRow) {
            EXPECT_EQ(browser->getSounds()[static_cast<size_t>(r.soundIndex)].role, "SNARE");
        }
    }

    // A name that names no role keeps the filter.
    processor->setChannelName(0, "zzz");
    openSounds(0);
    EXPECT_EQ(browser->getRoleFilter(), "SNARE");
}

TEST_F(BrowserTest, KeysMoveTheCursorAndAreConsumedOnlyWhenUsed)
{
    openSounds();
    browser->setRoleFilter({});
    const int first = browser->firstItemRow();
    // On opening, the cursor sits on the row that matches the channel's present sound if there is
    // one, and otherwise on the first item.
    ASSERT_EQ(browser->getCursorRow(), first >= 0 && browser->getCurrentRow() >= 0 ? browser->getCurrentRow() : first);

    press(juce::KeyPress::homeKey);
    EXPECT_EQ(browser->getCursorRow(), first);
    press(juce::KeyPress::downKey);
    // The cursor steps from item to item and skips headings, so the target comes from nextItemRow
    // and not from adding 1.
    EXPECT_EQ(browser->getCursorRow(), browser->nextItemRow(first, 1));
    press(juce::KeyPress::upKey);
    press(juce::KeyPress::upKey); // stays on the first item
    EXPECT_EQ(browser->getCursorRow(), first);

    // Page Down moves by 15 items. Headings passed on the way do not count, so the expected row is
    // found with 15 single steps.
    int expected = first;
    for (int n = 0; n < 15; ++n)
        expected = browser->nextItemRow(expected, 1);
    press(juce::KeyPress::pageDownKey);
    EXPECT_EQ(browser->getCursorRow(), expected);

    press(juce::KeyPress::endKey);
    const int last = browser->lastItemRow();
    EXPECT_EQ(browser->getCursorRow(), last);
    // The moves above have already filled the slot. Without clearing it, the check below would
    // pass even if the last key press played nothing.
    processor->stopPreview();
    press(juce::KeyPress::downKey); // the last item again, heard again
    EXPECT_EQ(browser->getCursorRow(), last);
    EXPECT_TRUE(previewPending());

    // Left on ALL keeps ALL; Right steps to the first role.
    EXPECT_TRUE(press(juce::KeyPress::leftKey));
    EXPECT_EQ(browser->getRoleFilter(), "");
    EXPECT_TRUE(press(juce::KeyPress::rightKey));
    EXPECT_EQ(browser->getRoleFilter(), FactoryLibrary::instance().roles().front());

    EXPECT_TRUE(press(juce::KeyPress::escapeKey));
    EXPECT_EQ(closed, 1);
    // Keys without a meaning here must come back unused, so that a shortcut elsewhere can still
    // receive them.
    EXPECT_FALSE(press('a'));
    EXPECT_FALSE(press(juce::KeyPress::F1Key));
#if ZARVO_SINGLE_EDITION
    EXPECT_FALSE(press(juce::KeyPress::tabKey));
#else
    EXPECT_TRUE(press(juce::KeyPress::tabKey));
    // Tab switches from the sounds to the kits, which also sets up the next check.
    EXPECT_EQ(browser->getTab(), ui::Browser::kitsTab);
    EXPECT_FALSE(press(juce::KeyPress::leftKey)); // not used on the KITS tab
#endif
}

TEST_F(BrowserTest, AuditionFollowsThePreviewSwitch)
{
    openSounds();
    browser->setRoleFilter({});
    // Clears what opening the browser may have queued, so that a request seen later comes from the
    // keys pressed here.
    processor->stopPreview();
    ASSERT_FALSE(previewPending());

    // Off: the switch is stored, moving and Space play nothing.
    click(browser->previewToggleArea().getCentre());
    EXPECT_FALSE(browser->isPreviewOn());
    // Makes sure the callback was called at all before its value is read. The owner is told of the
    // change, not just the browser's own state.
    ASSERT_TRUE(previewSetting.has_value());
    EXPECT_FALSE(*previewSetting);
    press(juce::KeyPress::downKey);
    press(juce::KeyPress::spaceKey);
    EXPECT_FALSE(previewPending());

    // On: the next move fills the processor's pending preview slot.
    browser->setPreviewOn(true);
    press(juce::KeyPress::downKey);
    EXPECT_TRUE(previewPending());
}

TEST_F(BrowserTest, LoadingHandsTheCursorSoundToTheEditor)
{
    // Opened for channel index 0, the channel the callback must report back.
    openSounds(0);
    browser->setRoleFilter({});
    press(juce::KeyPress::homeKey);
    // Moves off the first item, so a browser that loaded the top row whatever the cursor would
    // fail on the name.
    press(juce::KeyPress::downKey);
    // A reference into the row list. It is read again after Enter, so it relies on loading not
    // rebuilding the rows.
    const auto& r = row(browser->getCursorRow());
    press(juce::KeyPress::returnKey);
    ASSERT_TRUE(loadedSound.has_value());
    const auto& sound = browser->getSounds()[static_cast<size_t>(r.soundIndex)];
    EXPECT_EQ(loadedSound->name, sound.name);
    EXPECT_EQ(loadedSound->channel, 0);
    EXPECT_EQ(loadedSound->listIndex, r.soundIndex); // a factory sound passes its index
}

// The list's mouse: a click puts the cursor on the row and auditions it; the double click
// it starts loads the row without auditioning it again; right clicks, single or double,
// on the list or the browser, change nothing.
TEST_F(BrowserTest, ListClicksAuditionDoubleClicksLoadAndRightClicksDoNothing)
{
    openSounds(0);
    browser->setRoleFilter({});
    const int first = browser->firstItemRow();
    const int second = browser->nextItemRow(first, 1);
    ASSERT_GE(second, 0);
    // Gives the middle of a row in the list's own coordinates, well away from the edges shared
    // with its neighbours.
    auto at = [this](int r) { return juce::Point<float>(100.0f, static_cast<float>(row(r).y + row(r).height / 2)); };
    auto& list = browser->getList();
    uitest::Mouse mouse(list);
    processor->stopPreview();

    mouse.click(at(second));
    EXPECT_EQ(browser->getCursorRow(), second);
    EXPECT_TRUE(previewPending()) << "a click auditions";
    EXPECT_FALSE(loadedSound.has_value());

    // The single click left its request in the slot. It has to go, or a second audition could not
    // be told from the first.
    processor->stopPreview();
    // JUCE reports a double click as a second press and release with a count of 2, followed by
    // mouseDoubleClick. All three are sent, because an audition could start in the press or
    // release just as well.
    mouse.down(at(second), uitest::Mouse::left(), 2);
    mouse.up(at(second), uitest::Mouse::left(), 2);
    list.mouseDoubleClick(mouse.event(at(second), uitest::Mouse::left(), 2));
    EXPECT_FALSE(previewPending()) << "the double click auditioned again";
    ASSERT_TRUE(loadedSound.has_value()) << "the double click did not load";
    EXPECT_EQ(loadedSound->name, browser->getSounds()[static_cast<size_t>(row(second).soundIndex)].name);

    // Forgets the load made by the double click, so that a value found below can come only from a
    // right click.
    loadedSound.reset();
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    // Aimed at the first row while the cursor is on the second, so a right click that moved the
    // cursor would be noticed.
    mouse.click(at(first), right);
    mouse.down(at(first), right, 2);
    mouse.up(at(first), right, 2);
    list.mouseDoubleClick(mouse.event(at(first), right, 2));
    // The load and close buttons belong to the browser, not the list, so these clicks need a mouse
    // of their own on that component.
    uitest::Mouse(*browser).click(browser->loadButtonArea().getCentre().toFloat(), right);
    uitest::Mouse(*browser).click(browser->closeButtonArea().getCentre().toFloat(), right);
    EXPECT_EQ(browser->getCursorRow(), second);
    EXPECT_FALSE(previewPending());
    EXPECT_FALSE(loadedSound.has_value());
    EXPECT_EQ(closed, 0);
}

TEST_F(BrowserTest, TooltipsNameWhatAClickDoes)
{
    openSounds(0);
    EXPECT_EQ(browser->tooltipAt(ui::Browser::closeButtonArea().getCentre()), "Back to the page (Esc)");
    // The text counts channels from 1, so channel index 0 reads as channel 1.
    EXPECT_EQ(browser->tooltipAt(ui::Browser::loadButtonArea().getCentre()),
              "Load the selected sound into channel 1 (Enter or double-click). Undo goes back");
    EXPECT_EQ(browser->tooltipAt(browser->getChips()[0].bounds.getCentre().toInt()), "Every sound");
    // A point on no control gives an empty text, which means no tooltip.
    EXPECT_EQ(browser->tooltipAt({5, 5}), "");
}

#if !ZARVO_SINGLE_EDITION

TEST_F(BrowserTest, KitsTabListsBothFactoryBanksAndAnEmptyUserBank)
{
    browser->show(ui::Browser::kitsTab, 0);
    const auto& banks = FactoryLibrary::instance().banks();
    // Stops here on a different count, because the lines below index both banks.
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks[0].kits.size(), 200u);
    EXPECT_EQ(banks[0].categories.size(), 6u);
    EXPECT_EQ(banks[1].kits.size(), 76u);

    EXPECT_EQ(row(0).kind, ui::Browser::bankHeading);
    EXPECT_EQ(row(0).title, "FACTORY");
    EXPECT_EQ(row(0).subTitle, "200 KITS");
    // Both factory banks are listed one after the other: 200 + 76 = 276. The empty user bank adds
    // no item.
    EXPECT_EQ(countRows(ui::Browser::itemRow), 276);
    const auto& rows = browser->getRows();
    const auto& last = rows.back();
    // An empty user bank still has its heading, followed by a message row, so the heading is the
    // last row but one.
    EXPECT_EQ(last.kind, ui::Browser::messageRow);
    EXPECT_EQ(rows[rows.size() - 2].title, "USER");
    EXPECT_EQ(rows[rows.size() - 2].subTitle, "0 KITS");

    // Chips: bank chips carry the bare count; a 10-pixel gap before each later bank.
    const auto& chips = browser->getChips();
    EXPECT_TRUE(chips.front().isBank);
    EXPECT_EQ(chips.front().countText, "200");
    EXPECT_EQ(chips.front().bounds, juce::Rectangle<float>(28.0f, 82.0f, 204.0f, 26.0f));
    EXPECT_FALSE(chips[1].isBank);
    // A bank chip is one pixel taller than a role chip, so its first category starts at 82 + 26 =
    // 108.
    EXPECT_EQ(chips[1].bounds.getY(), 108.0f);
    EXPECT_TRUE(chips.back().isBank);
    EXPECT_EQ(chips.back().label, "USER");
    EXPECT_EQ(chips.back().countText, "0");
    const auto& beforeUser = chips[chips.size() - 2];
    EXPECT_EQ(chips.back().bounds.getY(), beforeUser.bounds.getBottom() + 10.0f);

    // On a fresh processor the cursor starts on the first kit. The text gives bank, category and
    // the place in the bank, counted from 1 with three digits.
    EXPECT_EQ(browser->describeCursorRow(), "FACTORY " + ui::separatorDot + " "
                                                + ui::toUpperAscii(FactoryLibrary::instance().banks()[0].kits[0].category)
                                                + " " + ui::separatorDot + " 001 / 200");
}

TEST_F(BrowserTest, AUserBankFileThatCannotBeUsedIsSaidSoAndKept)
{
    const auto file = UserBank::getFile();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* messageStart;
    };
    // Each case first removes what the one before it left. Creating x inside the path turns the
    // bank file into a folder, so something exists there that cannot be read as a file.
    const Case cases[] = {
        {"missing", [&] { file.deleteRecursively(); }, "NO KITS STORED YET"},
        {"a folder", [&] { file.deleteRecursively(); file.getChildFile("x").create(); }, "THE USER BANK FILE CANNOT BE READ"},
        {"damaged", [&] { file.deleteRecursively(); file.replaceWithText("{ not a bank"); }, "THE USER BANK FILE IS DAMAGED"},
    };
    for (const auto& c : cases) {
        c.make();
        // Showing the tab again has to look at the disk anew, since the file changed behind the
        // processor's back.
        browser->show(ui::Browser::kitsTab, 0);
        const auto& rows = browser->getRows();
        EXPECT_EQ(rows.back().kind, ui::Browser::messageRow) << c.what;
        EXPECT_TRUE(rows.back().title.startsWith(c.messageStart)) << c.what << ": " << rows.back().title;
        // None of the states may produce kit rows or a false count, so the heading stays at 0 KITS
        // above the message.
        EXPECT_EQ(rows[rows.size() - 2].subTitle, "0 KITS") << c.what;
    }
    // Listing never touched the damaged file.
    EXPECT_EQ(file.loadFileAsString(), "{ not a bank");
    file.deleteRecursively();
}

TEST_F(BrowserTest, UserKitsAddTheirNewChannelSoundsOnce)
{
    const auto& library = FactoryLibrary::instance();
    Kit kit;
    kit.name = "MINE";
    kit.channels[0] = library.sounds()[0].params; // sounds like a factory sound: not listed
    // The velocity curve is copied as well, so that this channel matches the factory sound in
    // full.
    kit.velocityCurve[0] = library.sounds()[0].velocityCurve;
    kit.channels[1][zarvo::param::tone_pitch] = 3;
    // In lower case and with a number, to show that the listed name is turned into capitals and
    // the role is still found from the word.
    kit.channelNames[1] = "kick 2";
    kit.channels[2][zarvo::param::tone_pitch] = 4; // unnamed: CHANNEL 3, role OTHER
    // These channels get the parameters but not the name, so they count as repeats by their sound
    // alone.
    for (int c = 3; c < 6; ++c)
        kit.channels[static_cast<size_t>(c)] = kit.channels[1]; // same as channel 2: once
    Kit copy = kit;
    copy.name = "COPY";
    ASSERT_TRUE(processor->getUserBank().store(4, kit));
    // A second kit with the same sounds. It must add a kit row but no sound row.
    ASSERT_TRUE(processor->getUserBank().store(9, copy));

    browser->show(ui::Browser::soundsTab, 0);
    const auto& sounds = browser->getSounds();
    // Two kits have twelve channels. Two of them repeat the factory sound, eight repeat channel 2
    // and two repeat channel 3, which leaves two new sounds.
    ASSERT_EQ(static_cast<int>(sounds.size()), browser->getFactorySoundCount() + 2);
    // User sounds follow the factory sounds in the list, so the factory count is the index of the
    // first one.
    const auto& kick = sounds[static_cast<size_t>(browser->getFactorySoundCount())];
    EXPECT_EQ(kick.name, "KICK 2");
    EXPECT_EQ(kick.role, "KICK");
    // A repeated sound keeps the kit where it was first met, here slot 4 and not the copy in slot
    // 9.
    EXPECT_EQ(kick.kitName, "MINE");
    EXPECT_EQ(kick.bankName, "USER");
    const auto& other = sounds.back();
    EXPECT_EQ(other.name, "CHANNEL 3");
    EXPECT_EQ(other.role, "OTHER");
    const auto roles = browser->roleList();
    // The role for sounds without a known name comes after the library's own roles.
    EXPECT_EQ(roles.back(), "OTHER");

    // A USER sound loads with -1 as its factory index.
    browser->setRoleFilter("OTHER");
    press(juce::KeyPress::returnKey);
    ASSERT_TRUE(loadedSound.has_value());
    EXPECT_EQ(loadedSound->listIndex, -1);

    // The KITS tab lists both slots and loads by bank 100 and slot.
    browser->showTab(ui::Browser::kitsTab);
    const auto& rows = browser->getRows();
    // From the end, the rows are the second kit, the first kit and the USER heading.
    EXPECT_EQ(rows[rows.size() - 3].subTitle, "2 KITS");
    EXPECT_EQ(rows.back().title, "COPY");
    browser->loadRow(static_cast<int>(rows.size()) - 1);
    ASSERT_TRUE(loadedKit.has_value());
    // Slots are counted from 0 here, so slot 9 appears as SLOT 010 in the description below.
    EXPECT_EQ(*loadedKit, std::make_pair(PluginProcessor::kPresetBankUser, 9));
    EXPECT_EQ(browser->describeCursorRow(), "USER " + ui::separatorDot + " SLOT 010");
}

TEST_F(BrowserTest, KitsTabMarksAndFollowsTheLoadedKit)
{
    // The position is the bank, the kit's index in it, and a flag for a random kit that matches no
    // list entry.
    processor->setPresetPosition({1, 5, false});
    browser->show(ui::Browser::kitsTab, 0);
    const auto& current = row(browser->getCurrentRow());
    EXPECT_EQ(current.bank, 1);
    EXPECT_EQ(current.index, 5);
    // Opening the tab puts the cursor on the loaded kit.
    EXPECT_EQ(browser->getCursorRow(), browser->getCurrentRow());

    processor->setPresetPosition({0, 2, false});
    // A kit loaded from elsewhere reaches the browser through this call: it moves the mark, and
    // the cursor follows.
    browser->syncWithProcessor();
    EXPECT_EQ(row(browser->getCursorRow()).index, 2);

    processor->setPresetPosition({0, 2, true}); // random: no current row, the cursor stays
    browser->syncWithProcessor();
    // With no current row the cursor must not jump to the top, so it is checked to be still on
    // index 2.
    EXPECT_EQ(browser->getCurrentRow(), -1);
    EXPECT_EQ(row(browser->getCursorRow()).index, 2);
}

TEST_F(BrowserTest, ChannelButtonsMoveTheCurrentMarkNotTheCursor)
{
    const auto& sounds = FactoryLibrary::instance().sounds();
    // Puts a known factory sound on channel index 2, so there is a row to mark once the browser
    // switches to that channel.
    processor->applySound(2, sounds[10].params, sounds[10].velocityCurve, false, sounds[10].channelName);
    browser->show(ui::Browser::soundsTab, 0);
    browser->setRoleFilter({});
    browser->syncWithProcessor();
    // Taken after the filter and the sync, since both may move the cursor. From here on, just the
    // channel button acts.
    const int cursor = browser->getCursorRow();
    click(ui::Browser::channelButtonArea(2).getCentre());
    EXPECT_EQ(browser->getChannel(), 2);
    EXPECT_EQ(browser->getCursorRow(), cursor);
    // Needed before the row is read, because -1 is not a valid index.
    ASSERT_GE(browser->getCurrentRow(), 0);
    // Compared by sound key and not by list index, so a match on another entry with the same sound
    // would count too.
    EXPECT_EQ(ui::Browser::soundKey(browser->getSounds()[static_cast<size_t>(row(browser->getCurrentRow()).soundIndex)].params,
                                    sounds[10].velocityCurve),
              ui::Browser::soundKey(sounds[10].params, sounds[10].velocityCurve));
}

#else

TEST_F(BrowserTest, SingleBrowsesFactorySoundsOnlyIntoChannelOne)
{
    openSounds();
    EXPECT_EQ(browser->getTab(), ui::Browser::soundsTab);
    // With no user bank, the list ends with the factory sounds.
    EXPECT_EQ(static_cast<int>(browser->getSounds().size()), browser->getFactorySoundCount());
    for (const auto& chip : browser->getChips())
        EXPECT_NE(chip.role, "OTHER");
    // The positions are written out as numbers because the header is laid out for this edition,
    // and a shift would otherwise go unnoticed.
    EXPECT_EQ(browser->previewToggleArea(), juce::Rectangle<int>(1140, 22, 92, 26));
    EXPECT_EQ(browser->titleArea().getWidth(), 828);
    // The place of the second tab must stay silent, as there is no KITS tab to switch to.
    EXPECT_EQ(browser->tooltipAt(ui::Browser::tabArea(1).getCentre()), "");
}

#endif
