#pragma once

#include "editor/update/UpdateCheck.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace orvanebramwyn {

// Every update fetch of the process. An editor's check starts a fetch, but the fetch
// belongs here, so closing an editor never waits for the network: the check lets go, and
// this keeper's own thread breaks the fetch off and deletes it once its thread has ended.
// The same thread ends any fetch that runs longer than maxFetchMs in all, whatever the
// network does. The one wait left is at the end of the plug-in module (or program):
// fetches still running are broken off and waited for, at most stopTimeoutMs in all.
class UpdateCheck::Fetches : private juce::Thread {
public:
    Fetches();
    ~Fetches() override;

    Fetches(const Fetches&) = delete;
    Fetches& operator=(const Fetches&) = delete;

    // The keeper of the process, made on first use and ended with the module.
    static Fetches& instance();

    // Starts a fetch that reports through the hand-over while its check holds on to it.
    void start(std::shared_ptr<HandOver> handOver);
    // A check let go of its fetch: it is broken off soon, on the keeper's thread.
    void released();

    // Fetch threads not yet ended and deleted.
    int count() const;
    // Tests shorten the time limit of fetches started afterwards (0 restores maxFetchMs).
    void setTimeLimitForTests(int milliseconds);

private:
    struct Entry {
        std::unique_ptr<Fetcher> fetcher;
        double cancelAt = 0.0; // milliseconds (high-resolution counter)
        bool cancelled = false;
    };

    void run() override;
    // Breaks off what is due, deletes what has ended; returns how long to sleep.
    int tend();
    // At the end: breaks off every fetch and waits for their threads, in all up to the limit.
    void stopAll(int timeoutMs);

    mutable juce::CriticalSection lock;
    std::vector<Entry> entries; // guarded by lock
    int timeLimitMs = maxFetchMs;
};

} // namespace orvanebramwyn
