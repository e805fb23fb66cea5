// The main menu (the status strip's MENU button) and the kit-wide actions it offers.
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"
#include "editor/update/UpdateCheck.h"
#include "ui/Popup.h"

// Undo, redo, the update item and the tick are read while the menu is built, so a menu kept for
// later would show old states.
juce::PopupMenu PluginEditor::buildMainMenu()
{
    using orvanebramwyn::UpdateCheck;
    juce::PopupMenu menu;
    if constexpr (zarvo::edition::single) {
        menu.addItem("Browse sounds", whenChosen([](PluginEditor& e) { e.openBrowser(true, 0); }));
        menu.addItem("Init sound", whenChosen([](PluginEditor& e) { e.initSound(); }));
    } else {
        // Pages 1 to 6 open the browser on channels 0 to 5; the kit page gives 0 - 1 = -1, which
        // is raised to channel 0.
        menu.addItem("Browse kits and sounds",
                     whenChosen([](PluginEditor& e) { e.openBrowser(false, juce::jlimit(0, 5, e.page - 1)); }));
        menu.addItem("Save to USER bank...", whenChosen([](PluginEditor& e) { e.saveToUserBank(); }));
        menu.addItem("Init kit", whenChosen([](PluginEditor& e) { e.initKit(); }));
        menu.addItem("Import .nd2p or .nd2_bank...", whenChosen([](PluginEditor& e) { e.chooseImportFile(); }));
    }
    menu.addSeparator();
    // The two arguments after the text are enabled and ticked, so Undo is greyed out when there is
    // nothing to undo.
    menu.addItem("Undo", processor.canUndo(), false, whenChosen([](PluginEditor& e) { e.processor.undo(); }));
    menu.addItem("Redo", processor.canRedo(), false, whenChosen([](PluginEditor& e) { e.processor.redo(); }));
    menu.addSeparator();
    menu.addSectionHeader(juce::String(zarvo::edition::productName) + " " + zarvo::edition::productVersion);
    if (availableUpdate.isNotEmpty())
        menu.addItem("Download version " + availableUpdate, whenChosen([](PluginEditor& e) { e.openDownloadPage(); }));
    // The tick shows the setting at build time, but the action reads it again when chosen. The
    // setting changes before startUpdateCheck runs, so that call sees the new value.
    menu.addItem("Check for updates", true, UpdateCheck::isEnabled(), whenChosen([](PluginEditor& e) {
                     UpdateCheck::setEnabled(!UpdateCheck::isEnabled());
                     e.startUpdateCheck();
                 }));
    // Only the build's own address ever reaches the system browser.
    menu.addItem("Open " + UpdateCheck::siteUrl().getDomain(),
                 whenChosen([](PluginEditor&) { UpdateCheck::siteUrl().launchInDefaultBrowser(); }));
    return menu;
}

// The action receives the editor as an argument, so the menu lambdas capture no pointer of their
// own and reach it only past the null check.
std::function<void()> PluginEditor::whenChosen(std::function<void(PluginEditor&)> action)
{
    // A menu item acts after its menu has gone, perhaps after the editor has too.
    return [safe = juce::Component::SafePointer<PluginEditor>(this), action = std::move(action)] {
        if (safe != nullptr)
            action(*safe);
    };
}

void PluginEditor::showMainMenu(juce::Component* target)
{
    // No result callback is needed, because each item carries its own action.
    auto menu = buildMainMenu();
    popup(menu, target, {});
}

void PluginEditor::popup(juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> onResult)
{
    // The menu uses the editor's look without owning it. The editor's destructor therefore
    // dismisses open menus while the look still exists.
    menu.setLookAndFeel(&lookAndFeel);
    ui::showPopup(menu, target != nullptr ? target : content.get(), std::move(onResult));
}

void PluginEditor::initKit()
{
    // The begin and end calls make the reset a single undo step.
    processor.beginEdit();
    processor.applyKit(Kit {}, PresetPosition {});
    processor.endEdit();
}

void PluginEditor::initSound()
{
    processor.beginEdit();
    // Channel indexes are page numbers less one, so 0 is the channel of page 1, where the Single
    // edition stays.
    processor.applySound(0, zarvo::ChannelParams {}, 0, true, juce::String(), PresetPosition {});
    processor.endEdit();
}
