// The editor tests run with JUCE's message manager on the main thread, no display needed,
// per-user files in a temporary home folder and the update check switched off.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    std::string home = "/tmp/zarvo-ui-test-XXXXXX";
    if (mkdtemp(home.data()) == nullptr)
        return 2;
    setenv("HOME", home.c_str(), 1);
    setenv("ORVANEBRAMWYN_NO_UPDATE_CHECK", "1", 1);
    unsetenv("ZARVO_DRUMS_TEST_DATA_DIR");

    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = RUN_ALL_TESTS();
    }
    juce::File(home).deleteRecursively();
    return result;
}
