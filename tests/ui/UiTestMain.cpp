// The editor tests run with JUCE's message manager on the main thread, no display needed,
// per-user files in a temporary home folder and the update check switched off. Run on a
// display (tests/support/with_xvfb.sh), real windows open as in a host.
#include "HostDisplay.h"
#include "platform/IsolatedHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

// JUCE 7's timer thread takes all the time since its last pass (up to 100 ms idle, up to
// 300 ms while the message thread is busy) off a timer that was just started, so a new
// 420 ms delay can run out early. In the editor its 33 ms timer keeps that thread's passes
// short; this does the same for the tests, and tests that time a delay pump the message
// loop just before starting it.
struct TimerThreadKeepAwake : juce::Timer {
    TimerThreadKeepAwake() { startTimer(20); }
    void timerCallback() override {}
};

} // namespace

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
        const TimerThreadKeepAwake keepAwake;
        result = RUN_ALL_TESTS();
    }
    return result;
}
