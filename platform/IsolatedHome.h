#pragma once

#include <juce_core/juce_core.h>

namespace zarvo::platform {

// For tests and tools that run the editor or the processor: while it lives, the per-user
// files (USER bank, interface settings, update-check state) go to a fresh temporary
// home folder, the update check is off, and ZARVO_DRUMS_TEST_DATA_DIR is unset. The
// folder is removed with it. Make it before anything reads a per-user path.
class IsolatedHome {
public:
    IsolatedHome();
    ~IsolatedHome();

    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

    bool isValid() const { return folder.isDirectory(); }
    const juce::File& getFolder() const { return folder; }

private:
    juce::File folder;
};

} // namespace zarvo::platform
