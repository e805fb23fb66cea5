#pragma once

#include "UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest {

// The modal window on top (a dialog or message box), or null.
inline juce::AlertWindow* topAlert()
{
    auto* manager = juce::ModalComponentManager::getInstance();
    if (manager->getNumModalComponents() == 0)
        return nullptr;
    return dynamic_cast<juce::AlertWindow*>(manager->getModalComponent(0));
}

// The message of an alert window (kept after its title for screen readers).
inline juce::String alertMessage(const juce::AlertWindow& window)
{
    return window.getDescription().fromFirstOccurrenceOf(window.getName() + ". ", false, false);
}

// Clicks the button of an alert window with this text, as the user would.
inline bool clickButton(juce::AlertWindow& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && button->getButtonText() == text) {
            button->triggerClick();
            pump(100);
            return true;
        }
    return false;
}

} // namespace uitest
