/*
 * Passes on JUCE's per-user folder only when its path is absolute, so callers need just one
 * validity check.
 */
#include "platform/UserDataFolder.h"

#include "platform/Environment.h"

namespace zarvo::platform {

juce::File userApplicationDataFolder()
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    const auto path = folder.getFullPathName();
    if (path.isEmpty() || !isAbsolutePath(path))
        return {};
    return folder;
}

} // namespace zarvo::platform
