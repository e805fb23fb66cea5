// The main menu (the status strip's MENU button) and the kit-wide actions it offers.
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"
#include "editor/update/UpdateCheck.h"
#include "ui/Popup.h"

juce::PopupMenu PluginEditor::buildMainMenu()
{
    using orvanebramwyn::UpdateCheck;
    juce::PopupMenu menu;
    if constexpr (zarvo::edition::single) {
        menu.addItem(browseSoundsItem, "Browse sounds");
        menu.addItem(initSoundItem, "Init sound");
    } else {
        menu.addItem(browseKits, "Browse kits and sounds");
        menu.addItem(saveKit, "Save to USER bank...");
        menu.addItem(initKitItem, "Init kit");
        menu.addItem(importItem, "Import .nd2p or .nd2_bank...");
    }
    menu.addSeparator();
    menu.addItem(undoItem, "Undo", processor.canUndo());
    menu.addItem(redoItem, "Redo", processor.canRedo());
    menu.addSeparator();
    menu.addSectionHeader(juce::String(zarvo::edition::productName) + " " + zarvo::edition::productVersion);
    if (availableUpdate.isNotEmpty())
        menu.addItem(downloadUpdate, "Download version " + availableUpdate);
    menu.addItem(checkForUpdates, "Check for updates", true, UpdateCheck::isEnabled());
    menu.addItem(openSite, "Open " + UpdateCheck::siteUrl().getDomain());
    return menu;
}

void PluginEditor::handleMainMenuItem(int item)
{
    using orvanebramwyn::UpdateCheck;
    switch (item) {
    case browseKits: openBrowser(false, juce::jlimit(0, 5, page - 1)); break;
    case browseSoundsItem: openBrowser(true, 0); break;
    case saveKit: saveToUserBank(); break;
    case initKitItem: initKit(); break;
    case initSoundItem: initSound(); break;
    case importItem: chooseImportFile(); break;
    case undoItem: processor.undo(); break;
    case redoItem: processor.redo(); break;
    case downloadUpdate: openDownloadPage(); break;
    case checkForUpdates:
        UpdateCheck::setEnabled(!UpdateCheck::isEnabled());
        startUpdateCheck();
        break;
    // Only the build's own address ever reaches the system browser.
    case openSite: UpdateCheck::siteUrl().launchInDefaultBrowser(); break;
    default: break;
    }
}

void PluginEditor::showMainMenu(juce::Component* target)
{
    auto menu = buildMainMenu();
    popup(menu, target, [safe = juce::Component::SafePointer<PluginEditor>(this)](int item) {
        if (safe != nullptr)
            safe->handleMainMenuItem(item);
    });
}

void PluginEditor::popup(juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> onResult)
{
    menu.setLookAndFeel(&lookAndFeel);
    ui::showPopup(menu, target != nullptr ? target : content.get(), std::move(onResult));
}

void PluginEditor::initKit()
{
    processor.beginEdit();
    processor.applyKit(Kit {}, PresetPosition {});
    processor.endEdit();
}

void PluginEditor::initSound()
{
    processor.beginEdit();
    processor.applySound(0, zarvo::ChannelParams {}, 0, true, juce::String(), PresetPosition {});
    processor.endEdit();
}
