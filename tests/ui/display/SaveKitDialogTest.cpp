/*
 * Drives the save dialog and the import error box as real modal windows over an open editor. A
 * test opens the dialog through the editor, finds it as the topmost alert, works its fields and
 * buttons, then checks the user bank and the preset position. Button clicks and closing take
 * effect through the message loop, so it has to run before the result is read. One test sends real
 * key presses instead of setting the fields.
 */
#include "ScreenEditorFixture.h"

#include "editor/ImportFlow.h"

#include <X11/keysym.h>

#if !ZARVO_SINGLE_EDITION

namespace {

using SaveDialog = EditorFixture;

Kit named(const juce::String& name)
{
    Kit kit;
    kit.name = name;
    return kit;
}

} // namespace

TEST_F(SaveDialog, PreselectsTheLoadedUserSlotOrTheFirstEmptyOne)
{
    auto& bank = processor->getUserBank();
    // Slots 0 to 4 and slot 12 are taken, so the first empty one is index 5, offered as "KIT 6"
    // because names and list texts count from 1.
    for (int slot = 0; slot < 5; ++slot)
        ASSERT_TRUE(bank.store(slot, named("FILLED " + juce::String(slot))));
    ASSERT_TRUE(bank.store(12, named("SNAPPY")));
    auto& shown = open();

    shown.saveToUserBank(); // an INIT kit, no USER position
    auto* dialog = uitest::topAlert();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog, shown.getSaveDialog());
    EXPECT_EQ(dialog->getName(), "Save kit");
    EXPECT_EQ(dialog->getTextEditorContents("name"), "KIT 6");
    auto* slots = dialog->getComboBoxComponent("slot");
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->getNumItems(), 100);
    EXPECT_EQ(slots->getSelectedItemIndex(), 5);
    // The list shows index + 1 in three digits: 12 becomes 013 and 99 becomes 100.
    EXPECT_EQ(slots->getItemText(12), "013  SNAPPY");
    EXPECT_EQ(slots->getItemText(99), "100  INIT");
    ASSERT_TRUE(uitest::clickButton(*dialog, "Cancel"));
    // clickButton has already run the message loop for 100 ms, so the dialog is gone and its
    // pointer must not be used again.
    EXPECT_EQ(shown.getSaveDialog(), nullptr);
    EXPECT_TRUE(bank.isSlotEmpty(5));

    // With a user slot loaded, that slot and its name are preselected, although slot 5 is still
    // empty.
    shown.loadKit(PluginProcessor::kPresetBankUser, 12);
    shown.saveToUserBank();
    dialog = uitest::topAlert();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextEditorContents("name"), "SNAPPY");
    EXPECT_EQ(dialog->getComboBoxComponent("slot")->getSelectedItemIndex(), 12);
    ASSERT_TRUE(uitest::clickButton(*dialog, "Cancel"));
}

TEST_F(SaveDialog, SaveStoresInTheChosenSlotAndClosingTheEditorCancels)
{
    auto& shown = open();
    shown.loadKit(0, 9);
    shown.saveToUserBank();
    auto* dialog = uitest::topAlert();
    ASSERT_NE(dialog, nullptr);
    dialog->getTextEditor("name")->setText("big room");
    dialog->getComboBoxComponent("slot")->setSelectedItemIndex(30);
    ASSERT_TRUE(uitest::clickButton(*dialog, "Save"));

    // A bank made afresh shows that the kit was stored outside the processor's own bank object;
    // the name is kept in capitals.
    UserBank reread;
    EXPECT_EQ(reread.getSlotName(30), "BIG ROOM");
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { PluginProcessor::kPresetBankUser, 30, false }));
    EXPECT_FALSE(shown.isKitModified());

    shown.saveToUserBank();
    ASSERT_NE(uitest::topAlert(), nullptr);
    uitest::topAlert()->getComboBoxComponent("slot")->setSelectedItemIndex(31);
    close(); // the dialog goes as if cancelled
    // Gives the dismissed dialog time to finish before looking for it.
    uitest::pump(100);
    EXPECT_EQ(uitest::topAlert(), nullptr);
    EXPECT_TRUE(UserBank {}.isSlotEmpty(31));
}

// Keys only, as a user types: the dialog opens with the name field taking the keys and
// its text selected, so typing replaces the name and Return saves.
using SaveDialogKeys = ScreenEditorFixture;

TEST_F(SaveDialogKeys, TypingReplacesTheNameAndReturnSaves)
{
    auto& shown = openOnScreen(0);
    shown.loadKit(0, 9);
    shown.saveToUserBank();
    auto* dialog = uitest::topAlert();
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->getTextEditor("name");
    ASSERT_NE(name, nullptr);
    // Focus arrives through the message loop, and keys sent before it would go elsewhere.
    ASSERT_TRUE(pumpUntil([&] { return name->hasKeyboardFocus(false); })) << "the name field does not take the keys";
    // The whole text must be selected, or the typed letters would be added to the suggested name.
    EXPECT_EQ(name->getHighlightedRegion(), juce::Range<int>(0, name->getTotalNumChars())) << "the name is not selected";

    for (const auto key : { XK_b, XK_i, XK_g })
        press(key);
    EXPECT_EQ(name->getText(), "big");
    press(XK_Return);
    ASSERT_TRUE(pumpUntil([] { return uitest::topAlert() == nullptr; })) << "Return did not save";
    // Nothing was stored before, so the preselected first empty slot is index 0.
    EXPECT_EQ(UserBank {}.getSlotName(0), "BIG");
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { PluginProcessor::kPresetBankUser, 0, false }));
}

TEST_F(SaveDialog, ImportErrorShowsARealMessageBox)
{
    auto& shown = open();
    shown.importFile(juce::File("/nonexistent/folder/lost.nd2p"));
    auto* box = uitest::topAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "Import");
    // The reason after "cannot open " is left uncompared; only the start of the message is fixed.
    EXPECT_TRUE(uitest::alertMessage(*box).startsWith("lost.nd2p is not a program file: cannot open "));
    ASSERT_TRUE(uitest::clickButton(*box, "OK"));
    EXPECT_EQ(uitest::topAlert(), nullptr);
}

#endif
