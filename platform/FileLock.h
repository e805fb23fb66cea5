#pragma once

#include <juce_core/juce_core.h>

namespace zarvo::platform {

// An exclusive advisory lock on a lock file, held for the object's lifetime. It
// excludes other processes and other FileLock objects of this process alike, so a
// read-modify-write of a shared per-user file is not interleaved with another one.
// The lock is released by the system if the holder dies.
class FileLock {
public:
    // Waits up to timeoutMs for the lock; the lock file is created when missing. The
    // lock is not had (isLocked false) when the time runs out or when the lock file
    // cannot be opened for writing or is not a regular file (or a symbolic link).
    FileLock(const juce::File& lockFile, int timeoutMs);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return locked; }

private:
    int descriptor = -1;
    bool locked = false;
};

} // namespace zarvo::platform
