// The editor tests run with JUCE's message manager on the main thread, no display needed,
// per-user files in a temporary home folder and the update check switched off. Run on a
// display (tests/support/with_xvfb.sh), real windows open as in a host.
#include "HostDisplay.h"
#include "platform/IsolatedHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const zarvo::platform::IsolatedHome home;
    if (!home.isValid())
        return 2;

    const testsupport::HostDisplay display; // before JUCE opens its own connection
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = RUN_ALL_TESTS();
    }
    return result;
}
