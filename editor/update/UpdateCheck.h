#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvanebramwyn {

// Tells an editor that a newer version of the instrument exists. The maker's web site
// serves a small manifest that maps product ids to version texts; it is fetched at
// most about once a day, on a thread of its own, and the last good manifest is kept
// in "Update Check.json", which every instance of both editions shares. A version
// newer than the running one is reported once to a callback on the message thread.
//
// Construct, start and destroy on the message thread. The fetch itself belongs to the
// process-wide UpdateCheck::Fetches, not to the check: destroying a check lets go of its
// fetch, which is then broken off elsewhere, so closing an editor never waits for the
// network.
class UpdateCheck : public juce::AsyncUpdater {
public:
    using Callback = std::function<void(const juce::String&)>;

    static constexpr int connectTimeoutMs = 5000;
    static constexpr int maxRedirects = 3;
    static constexpr int maxManifestBytes = 65536;
    // The longest a fetch lasts in all, however slowly its reply arrives.
    static constexpr int maxFetchMs = 30000;
    // The longest the end of the module waits for fetches still running.
    static constexpr int stopTimeoutMs = 6000;
    // After an attempt, the next one waits an hour; after a success, a day.
    static constexpr juce::int64 retryDelayMs = 3600000;
    static constexpr juce::int64 refreshDelayMs = 86400000;

    // The content of "Update Check.json". Callers hold settingsLock() around a load,
    // change and save.
    struct Settings {
        bool enabled = true;
        juce::int64 nextCheck = 0; // ms since 1970 UTC: no fetch before
        juce::var latest;          // the last accepted manifest, filtered; void if none

        // Reads the file; a missing, unreadable or non-object file gives the defaults.
        // "enabled" is taken only from a JSON boolean, and "latest" is filtered again,
        // so a hand-edited file cannot bring in what a fetch would have refused.
        void load();
        // Writes the file atomically; returns false when it could not be replaced.
        bool save() const;
    };

    struct Version {
        std::vector<int> parts;
        bool valid = false;
    };

    class Fetcher;
    class Fetches;
    struct HandOver;

    // Stores both; no fetch and no file access.
    UpdateCheck(juce::String productId, juce::String currentVersion);
    ~UpdateCheck() override;

    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The only entry that fetches. Does nothing when switched off by the environment
    // or by the user. When a fetch is due it moves the next attempt an hour ahead
    // before any network traffic and starts the fetch thread; then reports at once a
    // newer version known from an earlier fetch.
    void start(Callback onNewVersion);

    // Message-thread end of the hand-over from the fetch thread.
    void handleAsyncUpdate() override;

    // Reports the manifest's version of this product when it is valid, newer than the
    // running version and not already reported by this check.
    void handleManifest(const juce::var& manifest);

    // Whether the fetch this check started is still running.
    bool isFetching() const;

    // The product's download page: the site address + "/" + product id + ".html".
    juce::URL downloadPageUrl() const;

    // The maker's web site, a build setting (ZARVO_WEB_SITE).
    static juce::URL siteUrl();
    // ORVANEBRAMWYN_UPDATE_URL when set and not empty, else the site's "/updates.json".
    static juce::URL manifestUrl();
    // ORVANEBRAMWYN_NO_UPDATE_CHECK is set and not empty.
    static bool isDisabled();

    // The user's switch, read from and written to the settings file. Switching on
    // makes a fetch due at once.
    static bool isEnabled();
    static void setEnabled(bool on);

    // "Update Check.json" in the "Orvane Bramwyn" folder of the per-user application
    // data, beside the USER bank's folder; an invalid File when there is none.
    static juce::File settingsFile();
    // Guards every load, change and save of the settings file within the process.
    static juce::CriticalSection& settingsLock();

    // 1 to 4 groups of 1 to 6 decimal digits separated by single full stops.
    static Version parseVersion(const std::string& text);
    // Whether both texts are valid versions and the candidate is strictly greater;
    // missing groups count as 0, so "0.9" equals "0.9.0".
    static bool isNewerVersion(const juce::String& candidate, const juce::String& current);
    // The members of a manifest object whose names are 1 to 64 characters of a-z,
    // 0-9 and '-' and whose values are version strings, in their order; void when
    // the input is no object or nothing is left.
    static juce::var sanitiseManifest(const juce::var& manifest);

private:
    // Lets go of the fetch this check started, if any: it no longer reports here.
    void releaseFetch();

    const juce::String productId;
    const juce::String currentVersion;
    Callback onNewVersion;
    juce::String lastReported;
    std::shared_ptr<HandOver> handOver; // shared with the running fetch, if any
};

// What a check and the fetch it started share. The fetch may outlive the check (an
// editor closes while it runs), so it reaches the check only through this, under the lock.
struct UpdateCheck::HandOver {
    juce::CriticalSection lock;
    UpdateCheck* check = nullptr; // null once the check let go
    juce::var manifest;           // the accepted manifest, for the check's message-thread end
    std::atomic<bool> running { true };

    // Stores the manifest and wakes the check on the message thread; nothing when the
    // check let go.
    void deliver(const juce::var& accepted);
    // Whether the check let go.
    bool isReleased();
};

} // namespace orvanebramwyn
