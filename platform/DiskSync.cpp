/*
 * Flushes one file or folder with fsync through a short-lived descriptor.
 */
#include "platform/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace zarvo::platform {

bool syncToDisk(const juce::File& fileOrFolder)
{
    const auto path = fileOrFolder.getFullPathName();
    if (path.isEmpty())
        return false;
    // Read-only access also works for folders, which cannot be opened for writing.
    const int descriptor = ::open(path.toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace zarvo::platform
