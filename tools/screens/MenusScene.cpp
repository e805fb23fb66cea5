// The editor's own menus as its look-and-feel draws them (main menu before and after an
// edit with a newer version known, a channel menu, a bank's program list), and the
// save-kit dialog, which is a window and so is drawn only when a display exists.
#include "Scene.h"
#include "XErrors.h"
#include "editor/PluginEditor.h"
#include "ui/Popup.h"
#include "ui/Theme.h"

namespace {

// A built menu laid out as JUCE lays one out: items of their ideal height (headers half as
// high again) in a box as wide as the widest item.
juce::Image drawMenu(const juce::PopupMenu& menu, juce::LookAndFeel& look)
{
    constexpr int standardHeight = 24;
    struct Row {
        juce::PopupMenu::Item item;
        int height;
    };
    std::vector<Row> rows;
    int width = 120, height = 4;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize(item.text, item.isSeparator, standardHeight, w, h);
        if (item.isSectionHeader)
            h += h / 2;
        width = std::max(width, w + 8);
        height += h;
        rows.push_back({ item, h });
    }
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    look.drawPopupMenuBackground(g, width, height);
    int y = 2;
    for (const auto& [item, h] : rows) {
        if (item.isSectionHeader)
            look.drawPopupMenuSectionHeader(g, { 0, y, width, h }, item.text);
        else
            look.drawPopupMenuItem(g, { 2, y, width - 4, h }, item.isSeparator, item.isEnabled, false, item.isTicked,
                                   item.subMenu != nullptr, item.text, {}, nullptr, nullptr);
        y += h;
    }
    return image;
}

// A bank of three programs, written to a temporary file, imported as the user would.
juce::PopupMenu bankMenu(PluginEditor& editor)
{
    juce::ZipFile::Builder builder;
    for (const int slot : { 0, 6, 11 }) {
        juce::MemoryBlock program(201, true);
        auto* bytes = static_cast<uint8_t*>(program.getData());
        std::memcpy(bytes, "CBIN\0\0\0\0nd2p", 12);
        bytes[14] = static_cast<uint8_t>(slot);
        bytes[20] = 3; // unsealed: listed all the same, with warnings for later
        builder.addEntry(new juce::MemoryInputStream(program, true), 0, "p" + juce::String(slot) + ".nd2p", {});
    }
    juce::TemporaryFile file(".nd2_bank");
    {
        juce::FileOutputStream out(file.getFile());
        builder.writeToStream(out, nullptr);
    }
    const auto bank = file.getFile().getSiblingFile("Club Kits.nd2_bank");
    file.getFile().moveFileTo(bank);
    juce::PopupMenu caught;
    ui::setPopupHandler([&caught](juce::PopupMenu& menu, juce::Component*, std::function<void(int)>) { caught = menu; });
    editor.importFile(bank);
    ui::setPopupHandler({});
    bank.deleteFile();
    return caught;
}

juce::Image renderMenus(screens::Setup& s)
{
    PluginEditor editor(s.processor);
    s.processor.setChannelName(0, "deep kick");
    auto& look = editor.getLookAndFeel();
    std::vector<juce::Image> menus;
    menus.push_back(drawMenu(editor.buildMainMenu(), look));
    editor.getActions().randomChannel(0);
    editor.setAvailableUpdate("0.9.1");
    menus.push_back(drawMenu(editor.buildMainMenu(), look));
    menus.push_back(drawMenu(editor.buildChannelMenu(0), look));
    if (!zarvo::edition::single)
        menus.push_back(drawMenu(bankMenu(editor), look));

    int width = 20, height = 0;
    for (const auto& menu : menus) {
        width += menu.getWidth() + 20;
        height = std::max(height, menu.getHeight() + 40);
    }
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.fillAll(ui::theme::colour(0));
    int x = 20;
    for (const auto& menu : menus) {
        g.drawImageAt(menu, x, 20);
        x += menu.getWidth() + 20;
    }
    return image;
}

[[maybe_unused]] juce::Image renderSaveDialog(screens::Setup& s)
{
    juce::Image image(juce::Image::ARGB, 560, 300, true);
    juce::Graphics g(image);
    g.fillAll(ui::theme::colour(0));
    PluginEditor editor(s.processor);
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr) {
        g.setColour(ui::theme::colour(1));
        g.drawText("The save dialog is a window: run the renderer on a display (xvfb-run).", image.getBounds(),
                   juce::Justification::centred);
        return image;
    }
    screens::tolerateXErrors();
    auto dialog = editor.createSaveDialog();
    if (dialog == nullptr)
        return image;
    // As it opens: on screen, the name field taking the keys with its text selected.
    dialog->enterModalState(true);
    dialog->getTextEditor("name")->grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    auto shot = screens::snapshot(*dialog);
    dialog->exitModalState(0);
    return shot;
}

const screens::Registrar menus("menus", renderMenus);
#if !ZARVO_SINGLE_EDITION
const screens::Registrar saveDialog("save-dialog", renderSaveDialog);
#endif

} // namespace
