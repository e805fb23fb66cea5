/*
 * Checks the editor's main and channel menus: which rows they offer in a given state, and what
 * choosing a row does to the editor and processor. A test opens the editor through the fixture,
 * builds a menu, compares its rows as text or runs an item's action by its label, then reads the
 * state back. A built menu is a snapshot, so it has to be built again after every change. The full
 * and the Single edition offer different menus, so each compiles its own tests; the last test runs
 * in both.
 */
#include "EditorFixture.h"
#include "MenuTestSupport.h"

#include "content/FactoryLibrary.h"
#include "editor/KitPositions.h"
#include "editor/update/UpdateCheck.h"
#include "ui/KitColumn.h"
#include "ui/KitPage.h"

#include <string>
#include <vector>

namespace {

using Menus = EditorFixture;
using Rows = std::vector<std::string>;
using orvanebramwyn::UpdateCheck;

// The domain comes from the update code itself, so the expected row follows the address used
// there.
const std::string openSite = ("Open " + UpdateCheck::siteUrl().getDomain()).toStdString();

// Leaves "Update Check.json" as the test found it.
struct UpdateSwitchKeeper {
    // The switch is read when the object is created, so it must be declared before the test calls
    // setEnabled(). The destructor also runs when a failed assertion leaves the test early.
    ~UpdateSwitchKeeper() { UpdateCheck::setEnabled(wasOn); }
    bool wasOn = UpdateCheck::isEnabled();
};

} // namespace

#if !ZARVO_SINGLE_EDITION

TEST_F(Menus, MainMenuFollowsUndoRedoAndTheUpdateCheck)
{
    UpdateSwitchKeeper keeper;
    UpdateCheck::setEnabled(true);
    auto& shown = open();
    // A fixed seed makes the random channel the same on every run.
    shown.getRandom().setSeed(1);
    const Rows fresh { "Browse kits and sounds", "Save to USER bank...", "Init kit", "Import .nd2p or .nd2_bank...", "--",
                       "Undo (off)", "Redo (off)", "--", "# Zarvo Drums 0.9.0", "Check for updates [x]", openSite };
    EXPECT_EQ(uitest::menuRows(shown.buildMainMenu()), fresh);

    // Any edit would do here: it is what enables Undo in the next list.
    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(0), "Random channel"));
    shown.setAvailableUpdate("0.9.1");
    const Rows edited { "Browse kits and sounds", "Save to USER bank...", "Init kit", "Import .nd2p or .nd2_bank...", "--",
                        "Undo", "Redo (off)", "--", "# Zarvo Drums 0.9.0", "Download version 0.9.1",
                        "Check for updates [x]", openSite };
    EXPECT_EQ(uitest::menuRows(shown.buildMainMenu()), edited);

    // Undoing the only edit disables Undo and enables Redo.
    ASSERT_TRUE(uitest::chooseItem(shown.buildMainMenu(), "Undo"));
    ASSERT_TRUE(uitest::chooseItem(shown.buildMainMenu(), "Check for updates")); // off, and the known version is gone
    const Rows undone { "Browse kits and sounds", "Save to USER bank...", "Init kit", "Import .nd2p or .nd2_bank...", "--",
                        "Undo (off)", "Redo", "--", "# Zarvo Drums 0.9.0", "Check for updates", openSite };
    EXPECT_EQ(uitest::menuRows(shown.buildMainMenu()), undone);
    EXPECT_FALSE(UpdateCheck::isEnabled());
}

TEST_F(Menus, ChannelMenuNamesTheChannelAndOffersOtherPages)
{
    // The name is stored in lower case, but the menu header shows it in capitals.
    processor->setChannelName(0, "kick 2");
    auto& shown = open();
    shown.showPage(0);
    const Rows named { "# Channel 1 \xc2\xb7 KICK 2", "Show channel 1", "Play", "Rename channel...", "--", "Browse sounds...",
                       "Random channel", "Copy channel", "Paste channel", "Init channel" };
    EXPECT_EQ(uitest::menuRows(shown.buildChannelMenu(0)), named);

    // Page 0 is the kit page and page n shows channel index n - 1, so page 3 belongs to index 2.
    // That channel's menu leaves out "Show channel", while the menu of index 3 still has it. A
    // channel without a name gets a header with the number alone.
    shown.showPage(3);
    const Rows ownPage { "# Channel 3", "Play", "Rename channel...", "--", "Browse sounds...", "Random channel",
                         "Copy channel", "Paste channel", "Init channel" };
    EXPECT_EQ(uitest::menuRows(shown.buildChannelMenu(2)), ownPage);
    EXPECT_EQ(uitest::menuRows(shown.buildChannelMenu(3))[1], "Show channel 4");
}

TEST_F(Menus, ShownMenusRunTheChosenItemAndDoNothingWhenDismissed)
{
    // The catcher records each menu that would be shown, with its target, so no window opens and
    // the test chooses the items itself.
    uitest::MenuCatcher menus;
    auto& shown = open();
    shown.showPage(0);
    juce::Component target;

    shown.getActions().showChannelMenu(4, &target);
    ASSERT_EQ(menus.shown, 1);
    EXPECT_EQ(menus.lastTarget, &target);
    // In JUCE a result of 0 means the menu was dismissed, so the page must not change.
    menus.choose(0);
    EXPECT_EQ(shown.currentPage(), 0);
    ASSERT_TRUE(uitest::chooseItem(menus.last, "Show channel 5"));
    EXPECT_EQ(shown.currentPage(), 5);
    EXPECT_EQ(processor->getLastPage(), 5);

    shown.getActions().showChannelMenu(1, nullptr); // no target: below the content
    EXPECT_EQ(menus.lastTarget, &shown.getContent());
    // The counter is compared with its value just before, so the check does not depend on earlier
    // requests.
    const int before = processor->triggerRequests[1].load();
    ASSERT_TRUE(uitest::chooseItem(menus.last, "Play"));
    EXPECT_EQ(processor->triggerRequests[1].load(), before + 1);

    shown.getActions().showMainMenu(&target);
    ASSERT_TRUE(uitest::chooseItem(menus.last, "Browse kits and sounds"));
    EXPECT_TRUE(shown.isBrowserOpen());

    // An answer that comes after the editor is gone does nothing.
    shown.getActions().showMainMenu(&target);
    EXPECT_EQ(menus.lastCallback, nullptr) << "every item acts on its own";
    // A copy of the menu, so its items can still be run once the editor is closed.
    const auto late = menus.last;
    close();
    // The action still runs, which is why chooseItem() returns true, but it finds no editor. An
    // undo step here would mean the kit was changed after all.
    ASSERT_TRUE(uitest::chooseItem(late, "Init kit"));
    EXPECT_FALSE(processor->canUndo());
}

TEST_F(Menus, RenameOnTheKitPageOpensTheColumnsNameField)
{
    auto& shown = open();
    shown.showPage(0);
    auto& column = shown.getContent().kitPage->column(3);
    ASSERT_FALSE(column.isRenaming());
    // The kit page is showing, so renaming opens the field in that channel's column instead of
    // moving to the channel page.
    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(3), "Rename channel..."));
    EXPECT_TRUE(column.isRenaming());
    EXPECT_FALSE(shown.getContent().kitPage->column(2).isRenaming());
}

TEST_F(Menus, InitKitAndInitChannelAreOneUndoStepEach)
{
    auto& shown = open();
    shown.loadKit(0, 3);
    const auto loaded = processor->captureKit();
    // If the loaded kit had no name for this channel, the check below that the name is cleared
    // would prove nothing.
    ASSERT_NE(loaded.channelNames[2], "");

    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(2), "Init channel"));
    auto kit = processor->captureKit();
    EXPECT_EQ(kit.channelNames[2], "");
    // Init channel restores the default parameters of this channel alone; its neighbour keeps what
    // the kit loaded.
    EXPECT_EQ(kit.channels[2], zarvo::ChannelParams {});
    EXPECT_EQ(kit.channels[1], loaded.channels[1]);
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { 0, 3, false })); // the position stays

    ASSERT_TRUE(uitest::chooseItem(shown.buildMainMenu(), "Init kit"));
    EXPECT_EQ(processor->captureKit(), Kit {});
    EXPECT_EQ(processor->getPresetPosition(), PresetPosition {});
    EXPECT_EQ(shown.kitTitle(), "");
    // The three steps are loading the kit, Init channel and Init kit.
    EXPECT_EQ(undoSteps(*processor), 3);
}

#else

TEST_F(Menus, SingleMenusOfferSoundsOnly)
{
    UpdateSwitchKeeper keeper;
    UpdateCheck::setEnabled(true);
    auto& shown = open();
    const Rows main { "Browse sounds", "Init sound", "--", "Undo (off)", "Redo (off)", "--", "# Zarvo Drums Single 0.9.0",
                      "Check for updates [x]", openSite };
    EXPECT_EQ(uitest::menuRows(shown.buildMainMenu()), main);

    // The name is set while the editor is open; the menu reads it when it is built, so the header
    // has it at once.
    processor->setChannelName(0, "Snare");
    const Rows channel { "# Channel 1 \xc2\xb7 SNARE", "Play", "Rename channel...", "--", "Browse sounds...", "Random sound",
                         "Copy channel", "Paste channel", "Init channel" };
    EXPECT_EQ(uitest::menuRows(shown.buildChannelMenu(0)), channel);
}

TEST_F(Menus, SingleInitSoundClearsThePositionWhileInitChannelAndRandomSoundKeepIt)
{
    auto& shown = open();
    const auto& sounds = FactoryLibrary::instance().sounds();
    shown.getBrowserActions().loadSound(sounds[5], 0, 5);
    const auto position = processor->getPresetPosition();

    // The position still names the loaded sound, although the channel no longer matches it. That
    // difference is what isKitModified() reports.
    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(0), "Init channel"));
    EXPECT_EQ(processor->getPresetPosition(), position);
    EXPECT_TRUE(shown.isKitModified());

    // Loading the sound again gives the next check an unmodified start.
    shown.getBrowserActions().loadSound(sounds[5], 0, 5);
    const auto name = shown.getActions().kitName();
    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(0), "Random sound"));
    EXPECT_EQ(shown.getActions().kitName(), name);
    EXPECT_TRUE(shown.isKitModified());

    ASSERT_TRUE(uitest::chooseItem(shown.buildMainMenu(), "Init sound"));
    // Init sound drops the position as well, so there is no title and nothing left to differ from.
    EXPECT_EQ(processor->getPresetPosition(), PresetPosition {});
    EXPECT_EQ(shown.kitTitle(), "");
    EXPECT_FALSE(shown.isKitModified());
    EXPECT_EQ(processor->captureKit().channels[0], zarvo::ChannelParams {});
    // Two loads, Init channel, Random sound and Init sound make five steps.
    EXPECT_EQ(undoSteps(*processor), 5);
}

TEST_F(Menus, SingleSoundStepsWalkOneRoleAndWrapAtBothEnds)
{
    auto& shown = open();
    const auto& sounds = FactoryLibrary::instance().sounds();
    const auto role = sounds.front().role;
    std::vector<int> ofRole;
    for (int s = 0; s < static_cast<int>(sounds.size()); ++s)
        if (sounds[static_cast<size_t>(s)].role == role)
            ofRole.push_back(s);
    // The step of -2 below is checked against the third sound from the end, so the role needs at
    // least three.
    ASSERT_GE(ofRole.size(), 3u);
    // Reads the position from the processor at each call, so it follows the steps. It gives -1
    // when the position is not a sound, which matches no entry of ofRole.
    auto at = [this] { return kitpositions::soundIndex(processor->getPresetPosition(), FactoryLibrary::instance()).value_or(-1); };

    shown.getBrowserActions().loadSound(sounds[static_cast<size_t>(ofRole.back())], 0, ofRole.back());
    shown.getActions().stepKit(1);
    EXPECT_EQ(at(), ofRole.front()); // past the last: the first
    shown.getActions().stepKit(-1);
    EXPECT_EQ(at(), ofRole.back()); // before the first: the last
    // The last sound is current here. With ten in the role, that is place 9, and two back is 7, or
    // 10 - 3.
    shown.getActions().stepKit(-2);
    EXPECT_EQ(at(), ofRole[ofRole.size() - 3]);
    EXPECT_EQ(shown.getActions().kitName(), sounds[static_cast<size_t>(at())].label());
}

#endif

TEST_F(Menus, RenameOnAChannelPageOpensThatPagesNameField)
{
    auto& shown = open();
    // The Single edition has one channel, so index 0 is used there. The channel's page number is
    // one higher than its index.
    const int channel = zarvo::edition::single ? 0 : 2;
    shown.showPage(channel + 1);
    auto& pages = shown.getContent().channelPages;
    auto& page = *pages[static_cast<size_t>(channel)];
    // The name field exists only while renaming, so a null pointer here shows that no rename is
    // under way yet.
    ASSERT_EQ(page.nameEditor(), nullptr);
    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(channel), "Rename channel..."));
    EXPECT_NE(page.nameEditor(), nullptr);
    for (size_t other = 0; other < pages.size(); ++other) {
        if (other != static_cast<size_t>(channel)) {
            EXPECT_EQ(pages[other]->nameEditor(), nullptr);
        }
    }
}
