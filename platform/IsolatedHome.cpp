/*
 * Points HOME at a new temporary folder and later deletes that folder; the environment changes
 * outlast the object.
 */
#include "platform/IsolatedHome.h"

#include <cstdlib>
#include <string>

namespace zarvo::platform {

IsolatedHome::IsolatedHome()
{
    std::string path = "/tmp/zarvo-home-XXXXXX";
    // On failure the environment stays untouched and isValid returns false.
    if (mkdtemp(path.data()) == nullptr)
        return;
    folder = juce::File(path);
    setenv("HOME", path.c_str(), 1);
    setenv("ORVANEBRAMWYN_NO_UPDATE_CHECK", "1", 1);
    unsetenv("ZARVO_DRUMS_TEST_DATA_DIR");
}

IsolatedHome::~IsolatedHome()
{
    if (folder.isDirectory())
        folder.deleteRecursively();
}

} // namespace zarvo::platform
