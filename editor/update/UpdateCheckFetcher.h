#pragma once

#include "editor/update/UpdateCheck.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace orvanebramwyn {

// One fetch of the update manifest on a thread of its own. A manifest that passes
// the filter is stored in the settings file and handed to the owner. Destroying the
// fetcher cancels the open stream and waits for the thread.
class UpdateCheck::Fetcher : public juce::Thread {
public:
    explicit Fetcher(UpdateCheck& owner);
    ~Fetcher() override;

    Fetcher(const Fetcher&) = delete;
    Fetcher& operator=(const Fetcher&) = delete;

    void run() override;

private:
    // The parsed manifest, or void when any step of the fetch failed.
    juce::var fetchManifest();
    // The reply's body when the status is 200 and the body has 1 to maxManifestBytes.
    std::optional<juce::MemoryBlock> readBody(juce::WebInputStream& stream);

    UpdateCheck& owner;
    juce::CriticalSection lock;
    juce::WebInputStream* activeStream = nullptr; // guarded by lock
};

} // namespace orvanebramwyn
