#pragma once

#include "content/Sound.h"
#include "ui/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui {

// What the pages ask of the editor. The editor fills every member in its constructor;
// pages hold this record by reference and never a pointer to the editor.
struct Actions {
    std::function<int()> currentPage;
    std::function<void(int page)> showPage;
    std::function<void(juce::Component* target)> showMainMenu;
    std::function<void(juce::Component*)> toggleBrowser;
    std::function<void(int delta)> stepKit;
    std::function<juce::String()> kitName;
    std::function<juce::String()> kitTitle;
    std::function<bool()> isKitModified;
    std::function<void()> saveKit;
    std::function<void()> randomKit;
    std::function<void()> beginEdit;
    std::function<void()> endEdit;
    std::function<void(int channel)> randomChannel;
    std::function<void(int channel)> copyChannel;
    std::function<void(int channel)> pasteChannel;
    std::function<void(int channel, juce::Component*)> browseSounds;
    std::function<void(int channel, juce::Component* target)> showChannelMenu;
    std::function<juce::String()> availableUpdate;
    std::function<void()> openDownloadPage;
    std::function<void(theme::Id)> setTheme;
};

// What the browser asks of the editor.
struct BrowserActions {
    std::function<void(int bank, int slot)> loadKit;
    // listIndex: the sound's position in the factory library, -1 for a USER kit's channel.
    std::function<void(const Sound&, int channel, int listIndex)> loadSound;
    std::function<void()> close;
    std::function<void(bool on)> setPreview;
};

} // namespace ui
