#include "platform/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo::platform {

FileLock::FileLock(const juce::File& lockFile, int timeoutMs)
{
    const auto path = lockFile.getFullPathName();
    if (path.isEmpty())
        return;
    // Not through a symbolic link, and never on anything but a regular file: a folder,
    // a pipe or a device at the lock's path means something is wrong, not "go on".
    descriptor = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(std::max(timeoutMs, 0));
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            locked = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (juce::Time::getMillisecondCounter() >= deadline)
            return;
        juce::Thread::sleep(5);
    }
}

FileLock::~FileLock()
{
    if (descriptor >= 0)
        ::close(descriptor); // also releases the lock
}

} // namespace zarvo::platform
