// The channel menu (a right click on a channel's name) and its one-channel actions.
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"
#include "ui/AsciiCase.h"
#include "ui/TextDrawing.h"

juce::PopupMenu PluginEditor::buildChannelMenu(int channel)
{
    juce::PopupMenu menu;
    auto header = "Channel " + juce::String(channel + 1);
    if (const auto name = processor.getChannelName(channel); name.isNotEmpty())
        header << " " << ui::separatorDot << " " << ui::toUpperAscii(name);
    menu.addSectionHeader(header);
    if (!zarvo::edition::single && page != channel + 1)
        menu.addItem(showChannelItem, "Show channel " + juce::String(channel + 1));
    menu.addItem(playItem, "Play");
    menu.addItem(renameItem, "Rename channel...");
    menu.addSeparator();
    menu.addItem(browseChannelSounds, "Browse sounds...");
    menu.addItem(randomItem, zarvo::edition::single ? "Random sound" : "Random channel");
    menu.addItem(copyItem, "Copy channel");
    menu.addItem(pasteItem, "Paste channel");
    menu.addItem(initChannelItem, "Init channel");
    return menu;
}

void PluginEditor::handleChannelMenuItem(int channel, int item)
{
    switch (item) {
    case showChannelItem: showPage(channel + 1); break;
    case playItem: processor.requestTrigger(channel); break;
    case renameItem: content->renameChannel(page, channel); break;
    case browseChannelSounds: openBrowser(true, channel); break;
    case randomItem: randomChannel(channel); break;
    case copyItem: copyChannel(channel); break;
    case pasteItem: pasteChannel(channel); break;
    case initChannelItem: initChannel(channel); break;
    default: break;
    }
}

void PluginEditor::showChannelMenu(int channel, juce::Component* target)
{
    auto menu = buildChannelMenu(channel);
    popup(menu, target, [safe = juce::Component::SafePointer<PluginEditor>(this), channel](int item) {
        if (safe != nullptr)
            safe->handleChannelMenuItem(channel, item);
    });
}

void PluginEditor::initChannel(int channel)
{
    processor.beginEdit();
    processor.applySound(channel, zarvo::ChannelParams {}, 0, false, juce::String());
    processor.endEdit();
}
