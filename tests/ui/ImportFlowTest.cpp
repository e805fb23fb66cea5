/*
 * Drives the import of program and bank files through the editor, from a dropped or passed path to
 * the kit the processor then holds. Helpers write real files into a temporary folder of the
 * process, the tests hand them to the editor, and the fixture's catchers record the alerts and
 * menus so that a test can answer them itself. Tests open the editor before they import, and the
 * folder is deleted after each fixture test. The Single edition compiles one test instead, which
 * expects every drop to be refused.
 */
#include "EditorFixture.h"
#include "MenuTestSupport.h"

#include "../content/import/ImportTestFiles.h"
#include "editor/ImportFlow.h"

#include <vector>

#if !ZARVO_SINGLE_EDITION

namespace {

using Import = EditorFixture;
using zarvo::test::Bytes;

Bytes programBytes(int index) { return zarvo::test::programBytes(static_cast<uint32_t>(index)); }

// ctest runs each test in its own process, in parallel: one folder per process.
juce::File folder()
{
    // Drawn once, on the first call, and then kept. A new Uuid on each call would make the helpers
    // and TearDown() work on different folders.
    static const auto unique = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                   .getChildFile("zarvo-import-flow-" + juce::Uuid().toString());
    return unique;
}

juce::File writeFile(const juce::String& name, const Bytes& bytes)
{
    // Needed on each call, because TearDown() deletes the folder while its name stays in use for
    // the whole process.
    folder().createDirectory();
    auto file = folder().getChildFile(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// A bank of stored programs, one per given slot.
juce::File writeBank(const juce::String& name, const std::vector<int>& slots)
{
    juce::ZipFile::Builder builder;
    for (const int slot : slots) {
        const auto bytes = programBytes(slot);
        // The stream keeps its own copy (true), because bytes dies with each pass of the loop and
        // the builder reads the stream only in writeToStream(). Compression level 0 stores the
        // entry as it is.
        builder.addEntry(new juce::MemoryInputStream(bytes.data(), bytes.size(), true), 0,
                         "p" + juce::String(slot) + ".nd2p", juce::Time::getCurrentTime());
    }
    folder().createDirectory();
    auto file = folder().getChildFile(name);
    // A FileOutputStream on an existing file appends to it, so an older bank of the same name has
    // to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    builder.writeToStream(out, nullptr);
    return file;
}

class ImportFlow : public Import {
protected:
    void TearDown() override
    {
        folder().deleteRecursively();
        Import::TearDown();
    }
    uitest::AlertCatcher boxes;
    uitest::MenuCatcher menus;
};

} // namespace

TEST(ImportFiles, ExtensionsDecideInAnyCaseAndTheFirstImportablePathIsUsed)
{
    using importflow::FileKind;
    // The extension counts only at the end of the file name: in "/a.nd2p/readme" it belongs to the
    // folder, and "/a/nd2p" has no dot, so both give none.
    const std::vector<std::pair<const char*, FileKind>> cases {
        { "/a/kit.nd2p", FileKind::program },   { "/a/KIT.ND2P", FileKind::program },
        { "/a/b.Nd2_Bank", FileKind::bank },     { "/a/notes.txt", FileKind::none },
        { "/a.nd2p/readme", FileKind::none },    { "/a/nd2p", FileKind::none },
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(importflow::kindOf(path), kind) << path;
    // List order decides, not the kind: the bank stands before the program and wins.
    EXPECT_EQ(importflow::firstImportable({ "/x/a.txt", "/x/b.nd2_bank", "/x/c.nd2p" }), "/x/b.nd2_bank");
    EXPECT_EQ(importflow::firstImportable({ "/x/a.txt", "/x/b.wav" }), "");
}

TEST_F(ImportFlow, DroppedProgramLoadsAsOneUndoStepAndClearsThePosition)
{
    auto& shown = open();
    // A factory kit first, so that there is a position to clear and an earlier state for undo to
    // return to.
    shown.loadKit(0, 2);
    const auto program = writeFile("Deep Kick.ND2P", programBytes(0));
    const juce::StringArray dropped { "/tmp/readme.txt", "/tmp/photo.png", program.getFullPathName() };
    EXPECT_TRUE(shown.isInterestedInFileDrag(dropped));
    EXPECT_FALSE(shown.isInterestedInFileDrag({ "/tmp/readme.txt" }));

    shown.filesDropped(dropped, 10, 10);
    EXPECT_TRUE(boxes.alerts.empty());
    // The kit is named after the file, without its extension and in capitals.
    EXPECT_EQ(processor->getKitName(), "DEEP KICK");
    EXPECT_EQ(processor->getPresetPosition(), PresetPosition {});
    EXPECT_FALSE(shown.isKitModified());
    processor->undo(); // one step back is the factory kit loaded before
    EXPECT_EQ(processor->getPresetPosition(), (PresetPosition { 0, 2, false }));
}

TEST_F(ImportFlow, ProgramWithWarningsAsksFirst)
{
    auto& shown = open();
    auto bytes = programBytes(0);
    // Flipping all eight bits changes the byte whatever it was. The size stays right, so the file
    // is questionable but still loadable.
    bytes[199] ^= 0xff; // the file checksum no longer matches
    shown.importFile(writeFile("crc.nd2p", bytes));

    ASSERT_EQ(boxes.alerts.size(), 1u);
    const auto& question = boxes.alerts[0].options;
    EXPECT_EQ(question.getTitle(), "Import crc");
    EXPECT_EQ(question.getMessage(), "file CRC mismatch\n\nLoad it anyway?");
    EXPECT_EQ(question.getButtonText(0), "Load");
    EXPECT_EQ(question.getButtonText(1), "Cancel");
    EXPECT_EQ(question.getIconType(), juce::MessageBoxIconType::WarningIcon);

    // The answer is the box's result, not a button index: 0 declines although button 0 is "Load",
    // and 1 loads.
    boxes.alerts[0].answer(0);
    EXPECT_EQ(processor->getKitName(), "INIT");
    EXPECT_FALSE(processor->canUndo());
    boxes.alerts[0].answer(1);
    EXPECT_EQ(processor->getKitName(), "CRC");
    EXPECT_TRUE(processor->canUndo());
}

TEST_F(ImportFlow, BrokenFilesShowTheImportersError)
{
    auto& shown = open();
    // One byte short of the 201 a program needs. The second file has a bank's extension but no ZIP
    // content, and the third is never written.
    shown.importFile(writeFile("short.nd2p", Bytes(200, 7)));
    shown.importFile(writeFile("plain.nd2_bank", Bytes(64, 'x')));
    shown.importFile(folder().getChildFile("missing.nd2p"));

    ASSERT_EQ(boxes.alerts.size(), 3u);
    EXPECT_EQ(boxes.alerts[0].options.getTitle(), "Import");
    EXPECT_EQ(boxes.alerts[0].options.getButtonText(0), "OK");
    EXPECT_EQ(boxes.alerts[0].options.getMessage(), "short.nd2p is not a program file: not a program: size 200, expected 201 bytes");
    EXPECT_EQ(boxes.alerts[1].options.getMessage(), "plain.nd2_bank is not a bank file: not a ZIP archive");
    EXPECT_TRUE(boxes.alerts[2].options.getMessage().startsWith("missing.nd2p is not a program file: cannot open "));
    EXPECT_FALSE(processor->canUndo());
    EXPECT_EQ(menus.shown, 0);
}

TEST_F(ImportFlow, BankListsItsProgramsAndLoadsTheChosenOne)
{
    auto& shown = open();
    // Slots count from 0 and the menu rows from 1, so 0, 6 and 49 appear as 01, 07 and 50.
    shown.importFile(writeBank("My Bank.nd2_bank", { 0, 6, 49 }));
    ASSERT_EQ(menus.shown, 1);
    EXPECT_EQ(menus.lastTarget, &shown.getContent());
    const std::vector<std::string> rows { "# My Bank.nd2_bank", "Program 01", "Program 07", "Program 50" };
    EXPECT_EQ(uitest::menuRows(menus.last), rows);

    // 0 is what a JUCE menu returns when it is dismissed, so nothing may be loaded.
    menus.choose(0);
    EXPECT_FALSE(processor->canUndo());
    menus.choose(uitest::menuItemId(menus.last, "Program 07"));
    EXPECT_EQ(processor->getKitName(), "MY BANK 07");

    // A bank without programs is no error: its menu opens with the heading alone.
    shown.importFile(writeBank("empty.nd2_bank", {}));
    EXPECT_EQ(uitest::menuRows(menus.last), std::vector<std::string> { "# empty.nd2_bank" });
}

TEST(AlertText, OutsideTextIsCleanedAndLongListsAreCut)
{
    // Three characters must vanish: the control character 1, the right-to-left override (three
    // bytes in UTF-8), which could reorder the text on screen, and delete (0x7f).
    EXPECT_EQ(alertboxes::displayLine(juce::String::fromUTF8("bad\x01name\xe2\x80\xae\x7f!")), "badname!");
    EXPECT_EQ(alertboxes::displayLine(juce::String::repeatedString("x", 500)).length(), alertboxes::maxLineLength);

    juce::StringArray warnings;
    for (int i = 1; i <= 23; ++i)
        warnings.add("warning " + juce::String(i));
    const auto shown = juce::StringArray::fromLines(alertboxes::displayLines(warnings));
    // 20 of the 23 warnings are kept and one line counts the rest, 23 - 20 = 3, which makes 21
    // lines.
    ASSERT_EQ(shown.size(), 21);
    EXPECT_EQ(shown[19], "warning 20");
    EXPECT_EQ(shown[20], "... and 3 more");
}

#else

TEST(ImportFiles, SingleEditionRefusesEveryDrop)
{
    // Has to come before the processor is built, since the AudioProcessor constructor reads this
    // type.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    PluginProcessor processor;
    PluginEditor editor(processor);
    EXPECT_FALSE(editor.isInterestedInFileDrag({ "/tmp/kit.nd2p", "/tmp/bank.nd2_bank" }));
}

#endif
