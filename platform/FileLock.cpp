#include "platform/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zarvo::platform {

FileLock::FileLock(const juce::File& lockFile, int timeoutMs)
{
    const auto path = lockFile.getFullPathName();
    if (path.isEmpty())
        return;
    descriptor = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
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
