#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest {

// Runs the message loop for a while, so delayed clicks and asynchronous callbacks happen.
inline void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace uitest
