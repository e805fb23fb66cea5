/*
 * Stores kits through the editor and checks the result in three places: the bank file on disk, the
 * processor's kit state and what the editor reports. One test covers a store that works, including
 * how names are cleaned; the other makes the write fail and expects one alert and no change
 * anywhere. Both are compiled only when ZARVO_SINGLE_EDITION is off.
 */
#include "EditorFixture.h"
#include "MenuTestSupport.h"

#include "content/CheckedJson.h"

#include <unistd.h>

#if !ZARVO_SINGLE_EDITION

namespace {

using SaveKit = EditorFixture;

// The name stored in a slot of "User Bank.json", read from the file itself.
juce::String storedName(int slot)
{
    // Reads from disk on each call, so a store that changed only the bank in memory would not
    // pass.
    const auto document = zarvo::readCheckedJsonFile(UserBank::getFile());
    if (!document.has_value())
        return "(no bank file)";
    return document->getProperty("slots", {})[slot].getProperty("name", {}).toString();
}

} // namespace

TEST_F(SaveKit, StoredKitLandsInTheFileAndIsLoadedFromTheSlot)
{
    auto& shown = open();
    shown.loadKit(0, 4);
    // Edits after loading, so that the modified flag is set and its clearing below can be put down
    // to the store.
    zarvo::host::setIntValue(processor->channelParam(1, zarvo::param::tone_pitch), 33);
    ASSERT_TRUE(shown.isKitModified());
    // Taken after the edit: the store may rename the kit but has to keep these channel values.
    const auto edited = processor->captureKit();
    const bool couldUndo = processor->canUndo();

    ASSERT_TRUE(shown.storeKitInSlot(7, "  my kit!  "));
    EXPECT_EQ(storedName(7), "MY KIT!");
    EXPECT_EQ(processor->getKitName(), "MY KIT!");
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { PluginProcessor::kPresetBankUser, 7, false }));
    // Slots count from 0 but the title counts from 1, so slot 7 reads as 8.
    EXPECT_EQ(shown.kitTitle(), "USER \xc2\xb7 8 / 100");
    EXPECT_FALSE(shown.isKitModified());
    EXPECT_EQ(processor->captureKit().channels, edited.channels);
    EXPECT_EQ(processor->canUndo(), couldUndo); // storing is no edit of the kit

    // A name that cleans to INIT would make the slot look empty.
    ASSERT_TRUE(shown.storeKitInSlot(41, "init"));
    ASSERT_TRUE(shown.storeKitInSlot(42, " "));
    // The fallback name uses the same count from 1: slot 41 becomes KIT 42.
    EXPECT_EQ(storedName(41), "KIT 42");
    EXPECT_EQ(storedName(42), "KIT 43");
    EXPECT_FALSE(processor->getUserBank().isSlotEmpty(42));
    EXPECT_EQ(storedName(7), "MY KIT!");
}

TEST_F(SaveKit, UnwritableBankShowsAnErrorAndChangesNothing)
{
    auto& shown = open();
    // Puts a bank file on disk first, so there is content to compare after the failed stores.
    ASSERT_TRUE(shown.storeKitInSlot(0, "KEEP ME"));
    const auto bankFile = UserBank::getFile();
    const auto folder = bankFile.getParentDirectory();
    const auto before = bankFile.loadFileAsString();
    // Moves the name and position away from the slot just stored; a failed store that touched
    // either would then show.
    shown.loadKit(0, 1);
    const auto kitName = processor->getKitName();

    struct Case {
        const char* name;
        std::function<void()> obstruct, restore;
    };
    std::vector<Case> cases;
    // Root writes into read-only folders; only a folder in the file's place stops it.
    if (::geteuid() != 0)
        cases.push_back({ "read-only folder", [&] { folder.setReadOnly(true, false); },
                          [&] { folder.setReadOnly(false, false); } });
    // The file inside keeps the folder from being empty, since an empty one could simply be
    // removed or replaced by the write.
    cases.push_back({ "a folder where the file goes",
                      [&] { bankFile.moveFileTo(folder.getSiblingFile("kept.json")); bankFile.getChildFile("inside").create(); },
                      [&] { bankFile.deleteRecursively(); folder.getSiblingFile("kept.json").moveFileTo(bankFile); } });

    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Made anew for each case, so the count of one alert below belongs to this case alone.
        uitest::AlertCatcher boxes;
        item.obstruct();
        EXPECT_FALSE(shown.storeKitInSlot(3, "NEW KIT"));
        // Comes before the assertions because a failed ASSERT leaves the test at once, which would
        // leave the folder obstructed. The bank file must also be back in place to be compared.
        item.restore();
        ASSERT_EQ(boxes.alerts.size(), 1u);
        EXPECT_EQ(boxes.alerts[0].options.getTitle(), "Save kit");
        EXPECT_TRUE(boxes.alerts[0].options.getMessage().contains("could not be stored"));
        EXPECT_EQ(bankFile.loadFileAsString(), before);
        EXPECT_EQ(processor->getKitName(), kitName);
        EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { 0, 1, false }));
    }
}

#endif
