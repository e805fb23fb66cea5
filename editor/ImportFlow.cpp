// Importing ".nd2p" programs and ".nd2_bank" banks, chosen in a file chooser or dropped.
#include "editor/ImportFlow.h"

#include "content/KitFromProgram.h"
#include "content/NameCleaners.h"
#include "content/import/BankImport.h"
#include "editor/AlertBoxes.h"
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"

#include <memory>

namespace importflow {

// Looks only at the text after the last slash, so a dot in a folder name does not count:
// "Old.nd2p/readme" is none, while "Old/Kit.ND2P" is a program. The file itself is not opened
// here.
FileKind kindOf(const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf("/", false, false);
    // Without a dot, fromLastOccurrenceOf would hand back the whole name, and a file called just
    // "nd2p" would pass for a program.
    if (!name.containsChar('.'))
        return FileKind::none;
    const auto extension = name.fromLastOccurrenceOf(".", false, false);
    if (extension.equalsIgnoreCase("nd2p"))
        return FileKind::program;
    if (extension.equalsIgnoreCase("nd2_bank"))
        return FileKind::bank;
    return FileKind::none;
}

juce::String firstImportable(const juce::StringArray& paths)
{
    // Paths after the first match are ignored, so dropping several files imports one.
    for (const auto& path : paths)
        if (kindOf(path) != FileKind::none)
            return path;
    return {};
}

} // namespace importflow

namespace {

juce::String twoDigits(int n) { return juce::String(n).paddedLeft('0', 2); }

juce::String fromUtf8(const std::string& text) { return juce::String::fromUTF8(text.data(), static_cast<int>(text.size())); }

juce::StringArray toStrings(const std::vector<std::string>& texts)
{
    juce::StringArray strings;
    for (const auto& text : texts)
        strings.add(fromUtf8(text));
    return strings;
}

} // namespace

void PluginEditor::chooseImportFile()
{
    // Kept in a member because launchAsync returns at once, and the dialog needs its chooser alive
    // until the callback runs.
    chooser = std::make_unique<juce::FileChooser>("Import a program or bank", juce::File(), "*.nd2p;*.nd2_bank");
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    chooser->launchAsync(flags, [safe = juce::Component::SafePointer<PluginEditor>(this)](const juce::FileChooser& chosen) {
        const auto file = chosen.getResult();
        // A cancelled dialog yields an empty File, which fails existsAsFile. The editor may also
        // have closed while the dialog was open.
        if (zarvo::edition::single || safe == nullptr || !file.existsAsFile())
            return;
        safe->importFile(file);
    });
}

void PluginEditor::importFile(const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    const auto name = file.getFileNameWithoutExtension();
    const auto shownName = alertboxes::displayLine(file.getFileName());

    if (importflow::kindOf(file.getFullPathName()) == importflow::FileKind::program) {
        const auto result = zarvo::importProgram(path);
        if (result.ok)
            loadImportedProgram(result, name);
        else
            showImportError(this, shownName + " is not a program file: " + alertboxes::displayLine(fromUtf8(result.error)));
        return;
    }

    // Whatever is not named ".nd2p" is read as a bank. The result is shared with the menu's
    // callback, which may run after this method has returned.
    auto bank = std::make_shared<zarvo::BankResult>(zarvo::importBank(path));
    if (!bank->ok) {
        showImportError(this, shownName + " is not a bank file: " + alertboxes::displayLine(fromUtf8(bank->error)));
        return;
    }
    juce::PopupMenu menu;
    menu.addSectionHeader(shownName);
    // Item ids are slot numbers from 1, because id 0 reports a dismissed menu. Choosing "Program
    // 07" gives n = 7, which reads programs[6] and adds " 07" to the file's name. Slots that are
    // not present get no item.
    for (int n = 1; n <= zarvo::bankSlots; ++n)
        if (bank->present[static_cast<size_t>(n - 1)])
            menu.addItem(n, "Program " + twoDigits(n));
    popup(menu, content.get(), [safe = juce::Component::SafePointer<PluginEditor>(this), bank, name](int n) {
        if (n > 0 && n <= zarvo::bankSlots && safe != nullptr)
            safe->loadImportedProgram(bank->programs[static_cast<size_t>(n - 1)], name + " " + twoDigits(n));
    });
}

void PluginEditor::loadImportedProgram(const zarvo::ProgramResult& program, const juce::String& name)
{
    // The kit is built before any question is asked and captured by value below, since the program
    // reference may no longer be valid when the answer arrives.
    const auto kit = zarvo::kitFromProgram(program.program, zarvo::cleanKitName(name));
    if (program.warnings.empty()) {
        applyImportedKit(kit);
        return;
    }
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle("Import " + alertboxes::displayLine(name))
                             .withMessage(alertboxes::displayLines(toStrings(program.warnings)) + "\n\nLoad it anyway?")
                             .withButton("Load")
                             .withButton("Cancel")
                             .withAssociatedComponent(this);
    // Only result 1 loads the kit; any other answer leaves the current one untouched.
    alertboxes::show(options, [safe = juce::Component::SafePointer<PluginEditor>(this), kit](int result) {
        if (result == 1 && safe != nullptr)
            safe->applyImportedKit(kit);
    });
}

void PluginEditor::applyImportedKit(const Kit& kit)
{
    // The begin and end calls make the whole import one undo step. A default position is passed
    // because the kit was not loaded from a preset.
    processor.beginEdit();
    processor.applyKit(kit, PresetPosition {});
    processor.endEdit();
}

// Shows the message as given, so file names and reader errors must go through displayLine first,
// as importFile does.
void PluginEditor::showImportError(juce::Component* associated, const juce::String& message)
{
    alertboxes::show(juce::MessageBoxOptions()
                         .withIconType(juce::MessageBoxIconType::WarningIcon)
                         .withTitle("Import")
                         .withMessage(message)
                         .withButton("OK")
                         .withAssociatedComponent(associated));
}

bool PluginEditor::isInterestedInFileDrag(const juce::StringArray& files)
{
    return !zarvo::edition::single && importflow::firstImportable(files).isNotEmpty();
}

void PluginEditor::filesDropped(const juce::StringArray& files, int, int)
{
    if (zarvo::edition::single)
        return;
    const auto path = importflow::firstImportable(files);
    // The path is empty when nothing dropped can be imported. An empty path is not absolute, so it
    // stops here before a File is made from it.
    if (juce::File::isAbsolutePath(path))
        importFile(juce::File(path));
}
