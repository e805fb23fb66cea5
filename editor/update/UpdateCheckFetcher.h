#pragma once

#include "editor/update/UpdateCheck.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvanebramwyn {

// One fetch of the update manifest on a thread of its own. A manifest that passes the
// filter is stored in the settings file and handed to the check that started the fetch,
// if it still wants it. UpdateCheck::Fetches owns every fetcher: it breaks one off with
// cancel and deletes it only once its thread has ended.
class UpdateCheck::Fetcher : public juce::Thread {
public:
    // onEnded is called on the fetch thread as its last step.
    Fetcher(std::shared_ptr<HandOver> handOver, std::function<void()> onEnded);
    ~Fetcher() override;

    Fetcher(const Fetcher&) = delete;
    Fetcher& operator=(const Fetcher&) = delete;

    void run() override;

    // Asks the thread to end and breaks off the connection or read in progress. May wait
    // for the network library to let go of the stream: never call it on the message thread.
    void cancel();

    HandOver& getHandOver() const { return *handOver; }

private:
    // The parsed manifest, or void when any step of the fetch failed.
    juce::var fetchManifest();
    // The reply's body when the status is 200 and the body has 1 to maxManifestBytes.
    std::optional<juce::MemoryBlock> readBody(juce::WebInputStream& stream);

    std::shared_ptr<HandOver> handOver;
    std::function<void()> onEnded;
    juce::CriticalSection lock;
    juce::WebInputStream* activeStream = nullptr; // guarded by lock
};

} // namespace orvanebramwyn
