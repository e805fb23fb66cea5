#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui {

// Shows a menu asynchronously, anchored at the target (at least 120 pixels wide), in
// the look-and-feel the target inherits. The result (0 when nothing was chosen) goes
// to the callback when one is given; items with their own actions run them as usual.
void showPopup(juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> callback = {});

// Takes every menu showPopup is asked for instead of opening a window; empty restores
// the normal menus. For headless tests, where a menu window cannot exist.
using PopupHandler = std::function<void(juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> callback)>;
void setPopupHandler(PopupHandler handler);

} // namespace ui
