// The host tests run as a plug-in host would: the X display prepared before JUCE opens
// it (when there is one), per-user files in a temporary home folder, no update check.
#include "HostDisplay.h"
#include "platform/IsolatedHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const zarvo::platform::IsolatedHome home;
    if (!home.isValid())
        return 2;
    const testsupport::HostDisplay display;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
