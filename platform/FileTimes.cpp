/*
 * Reduces the modification time from stat to whole milliseconds; any stat failure gives 0, not
 * only a missing file.
 */
#include "platform/FileTimes.h"

#include <sys/stat.h>

namespace zarvo::platform {

int64_t modificationTimeMs(const juce::File& file)
{
    struct stat info {};
    if (file.getFullPathName().isEmpty() || stat(file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

} // namespace zarvo::platform
