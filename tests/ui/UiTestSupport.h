#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest {

// Runs the message loop for a while, so delayed clicks and asynchronous callbacks happen.
inline void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop for a while and says whether that ended before `limit` milliseconds
// had passed since `start` (JUCE's high-resolution counter). A loaded machine can overrun a
// short wait; a check that something has not happened yet holds only when it did not.
inline bool pumpEndsBefore(double start, int milliseconds, int limit)
{
    pump(milliseconds);
    return juce::Time::getMillisecondCounterHiRes() - start < limit;
}

} // namespace uitest
