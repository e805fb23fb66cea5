// The channel menu (a right click on a channel's name) and its one-channel actions.
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"
#include "ui/AsciiCase.h"
#include "ui/TextDrawing.h"

juce::PopupMenu PluginEditor::buildChannelMenu(int channel)
{
    juce::PopupMenu menu;
    // Channels count from 0 but are shown from 1: channel 2 gives "Channel 3".
    auto header = "Channel " + juce::String(channel + 1);
    if (const auto name = processor.getChannelName(channel); name.isNotEmpty())
        header << " " << ui::separatorDot << " " << ui::toUpperAscii(name);
    menu.addSectionHeader(header);
    // Channel n has page n + 1, so the item is left out when that page is already open.
    if (!zarvo::edition::single && page != channel + 1)
        menu.addItem("Show channel " + juce::String(channel + 1),
                     whenChosen([channel](PluginEditor& e) { e.showPage(channel + 1); }));
    menu.addItem("Play", whenChosen([channel](PluginEditor& e) { e.processor.requestTrigger(channel); }));
    // The page is read when the item is chosen, not when the menu is built. Like the other
    // actions, this one gets the editor as an argument and captures only the channel number.
    menu.addItem("Rename channel...", whenChosen([channel](PluginEditor& e) { e.content->renameChannel(e.page, channel); }));
    menu.addSeparator();
    menu.addItem("Browse sounds...", whenChosen([channel](PluginEditor& e) { e.openBrowser(true, channel); }));
    menu.addItem(zarvo::edition::single ? "Random sound" : "Random channel",
                 whenChosen([channel](PluginEditor& e) { e.randomChannel(channel); }));
    menu.addItem("Copy channel", whenChosen([channel](PluginEditor& e) { e.copyChannel(channel); }));
    menu.addItem("Paste channel", whenChosen([channel](PluginEditor& e) { e.pasteChannel(channel); }));
    menu.addItem("Init channel", whenChosen([channel](PluginEditor& e) { e.initChannel(channel); }));
    return menu;
}

void PluginEditor::showChannelMenu(int channel, juce::Component* target)
{
    auto menu = buildChannelMenu(channel);
    popup(menu, target, {});
}

void PluginEditor::initChannel(int channel)
{
    // Default parameters, velocity curve 0 and an empty name replace the channel within one
    // begin/end pair, so the old name goes along with the sound.
    processor.beginEdit();
    processor.applySound(channel, zarvo::ChannelParams {}, 0, false, juce::String());
    processor.endEdit();
}
