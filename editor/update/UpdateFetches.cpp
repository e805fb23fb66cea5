#include "editor/update/UpdateFetches.h"

#include "editor/update/NetworkLibrary.h"
#include "editor/update/UpdateCheckFetcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanebramwyn {
namespace {

double now() { return juce::Time::getMillisecondCounterHiRes(); }

// A fetch broken off is over once the network library's current wait ends: within a
// second while a reply arrives, within the connection time-out while it connects. So
// the break-off comes that much before the limit.
int breakOffAfter(int timeLimitMs)
{
    return std::max(timeLimitMs / 2, timeLimitMs - UpdateCheck::connectTimeoutMs);
}

// How often the keeper looks again at a fetch that is ending.
constexpr int endingPollMs = 10;

} // namespace

UpdateCheck::Fetches::Fetches() : juce::Thread("Orvane Bramwyn update fetches") {}

UpdateCheck::Fetches::~Fetches()
{
    stopAll(stopTimeoutMs);
}

UpdateCheck::Fetches& UpdateCheck::Fetches::instance()
{
    // The network library keeps process-wide state of its own (with symbols loaded on
    // demand, the library itself) in statics made when the first stream is. One stream
    // made here first makes them outlive the keeper, whose end still needs them. Where
    // the library does not open, no stream may be made at all (nor will any fetch make one).
    static const bool networkReady = [] {
        if (!networkLibraryOpens())
            return false;
        const juce::WebInputStream first { juce::URL {}, false };
        return true;
    }();
    juce::ignoreUnused(networkReady);
    static Fetches keeper;
    return keeper;
}

void UpdateCheck::Fetches::start(std::shared_ptr<HandOver> handOver)
{
    auto fetcher = std::make_unique<Fetcher>(std::move(handOver), [this] { notify(); });
    {
        // Started under the lock: the keeper must never see it before it runs (it would
        // take it for one that has ended).
        const juce::ScopedLock scope { lock };
        fetcher->startThread();
        entries.push_back({ std::move(fetcher), now() + breakOffAfter(timeLimitMs), false });
    }
    if (!isThreadRunning())
        startThread();
    notify();
}

void UpdateCheck::Fetches::released() { notify(); }

int UpdateCheck::Fetches::count() const
{
    const juce::ScopedLock scope { lock };
    return static_cast<int>(entries.size());
}

void UpdateCheck::Fetches::setTimeLimitForTests(int milliseconds)
{
    const juce::ScopedLock scope { lock };
    timeLimitMs = milliseconds > 0 ? milliseconds : maxFetchMs;
}

void UpdateCheck::Fetches::run()
{
    while (!threadShouldExit())
        wait(tend());
}

int UpdateCheck::Fetches::tend()
{
    std::vector<std::unique_ptr<Fetcher>> ended;
    std::vector<Fetcher*> due;
    double sleep = std::numeric_limits<double>::max();
    {
        const juce::ScopedLock scope { lock };
        const double time = now();
        for (auto it = entries.begin(); it != entries.end();) {
            auto& fetcher = *it->fetcher;
            if (!fetcher.isThreadRunning()) {
                ended.push_back(std::move(it->fetcher));
                it = entries.erase(it);
                continue;
            }
            if (!it->cancelled && (fetcher.getHandOver().isReleased() || time >= it->cancelAt)) {
                it->cancelled = true;
                due.push_back(&fetcher);
            }
            const bool ending = it->cancelled || !fetcher.getHandOver().running;
            sleep = std::min(sleep, ending ? endingPollMs : it->cancelAt - time);
            ++it;
        }
    }
    // Outside the lock: breaking a stream off may wait for the network library. Only this
    // thread deletes fetchers while it runs, so the pointers stay good.
    for (auto* fetcher : due)
        fetcher->cancel();
    if (sleep == std::numeric_limits<double>::max())
        return -1;
    return std::max(1, static_cast<int>(std::ceil(sleep)));
}

void UpdateCheck::Fetches::stopAll(int timeoutMs)
{
    const double end = now() + timeoutMs;
    auto remaining = [end] { return std::max(0, static_cast<int>(end - now())); };
    signalThreadShouldExit();
    notify();
    stopThread(std::max(1, remaining()));

    const juce::ScopedLock scope { lock };
    for (auto& entry : entries)
        if (!entry.cancelled) {
            entry.cancelled = true;
            entry.fetcher->cancel();
        }
    for (auto& entry : entries)
        entry.fetcher->waitForThreadToExit(std::max(1, remaining()));
    entries.clear(); // a thread that did not end in time is stopped by force
}

} // namespace orvanebramwyn
