/*
 * Decides when a fetch is due and turns manifests into reports of a newer version. start reads the
 * shared settings, passes a due fetch to Fetches and reports from the stored manifest at once. A
 * fresh manifest arrives later, through HandOver::deliver on the fetch thread and
 * handleAsyncUpdate on the message thread. Both routes end in handleManifest.
 */
#include "editor/update/UpdateCheck.h"

#include "editor/update/UpdateFetches.h"
#include "platform/Environment.h"
#include "platform/UserDataFolder.h"

namespace orvanebramwyn {
namespace {

// A fetch is due once its time has come, and also when the stored time lies more
// than a full interval ahead: a clock that was set back must not silence the check.
bool isDue(juce::int64 nextCheck, juce::int64 now)
{
    // With the next check stored 25 hours ahead the fetch is due; at exactly 24 hours it is not.
    return now >= nextCheck || nextCheck - now > UpdateCheck::refreshDelayMs;
}

} // namespace

UpdateCheck::UpdateCheck(juce::String product, juce::String version)
    : productId(std::move(product)), currentVersion(std::move(version))
{
}

UpdateCheck::~UpdateCheck()
{
    // The order matters: once released, the fetch can no longer trigger an update, so the cancel
    // removes the last one that could be pending.
    releaseFetch();
    cancelPendingUpdate();
}

void UpdateCheck::releaseFetch()
{
    if (handOver == nullptr)
        return;
    {
        // The lock is part of the hand-over, so this scope must close before the reset below,
        // which may destroy it.
        const juce::ScopedLock scope { handOver->lock };
        handOver->check = nullptr;
    }
    handOver.reset();
    // Wakes the keeper thread, which finds the hand-over released and breaks the fetch off.
    Fetches::instance().released();
}

void UpdateCheck::start(Callback callback)
{
    if (isDisabled())
        return;
    Settings settings;
    bool fetchNow = false;
    {
        const juce::ScopedLock scope { settingsLock() };
        settings.load();
        if (!settings.enabled)
            return;
        const auto now = juce::Time::currentTimeMillis();
        fetchNow = isDue(settings.nextCheck, now);
        if (fetchNow) {
            // Written before any traffic, so other editors do not fetch too and a
            // failing fetch is not retried for an hour.
            settings.nextCheck = now + retryDelayMs;
            settings.save();
        }
    }
    if (fetchNow) {
        // An earlier fetch of this check is let go first, so only the new one can deliver here.
        releaseFetch();
        handOver = std::make_shared<HandOver>();
        handOver->check = this;
        Fetches::instance().start(handOver);
    }
    onNewVersion = std::move(callback);
    handleManifest(settings.latest);
}

void UpdateCheck::handleAsyncUpdate()
{
    if (handOver == nullptr)
        return;
    juce::var manifest;
    {
        const juce::ScopedLock scope { handOver->lock };
        // Copied out so that the callback runs without the lock; it could call start, which
        // replaces the hand-over.
        manifest = handOver->manifest;
    }
    handleManifest(manifest);
}

void UpdateCheck::HandOver::deliver(const juce::var& accepted)
{
    const juce::ScopedLock scope { lock };
    if (check == nullptr)
        return;
    manifest = accepted;
    // Still under the lock: the check's destructor needs the same lock to let go, so the check
    // cannot be destroyed during this call.
    check->triggerAsyncUpdate();
}

bool UpdateCheck::HandOver::isReleased()
{
    const juce::ScopedLock scope { lock };
    return check == nullptr;
}

void UpdateCheck::handleManifest(const juce::var& manifest)
{
    if (productId.isEmpty() || !manifest.isObject())
        return;
    const auto member = manifest.getProperty(juce::Identifier { productId }, {});
    const auto version = member.isString() ? member.toString() : juce::String {};
    // A missing or non-text member gives an empty version, which equals the initial lastReported
    // and ends here. Without a callback nothing is recorded, so a later start can still report the
    // version.
    if (version == lastReported || !isNewerVersion(version, currentVersion) || !onNewVersion)
        return;
    // Recorded before the call, so a callback that calls start again does not get the same version
    // twice.
    lastReported = version;
    onNewVersion(version);
}

bool UpdateCheck::isFetching() const
{
    // The hand-over is kept after the fetch ends, so the pointer alone does not tell; the fetch
    // thread clears the flag.
    return handOver != nullptr && handOver->running;
}

juce::URL UpdateCheck::downloadPageUrl() const
{
    return juce::URL { juce::String { ZARVO_WEB_SITE } + "/" + productId + ".html" };
}

juce::URL UpdateCheck::siteUrl()
{
    return juce::URL { ZARVO_WEB_SITE };
}

juce::URL UpdateCheck::manifestUrl()
{
    const auto fromEnvironment = zarvo::platform::environmentVariable("ORVANEBRAMWYN_UPDATE_URL");
    if (fromEnvironment.isNotEmpty())
        return juce::URL { fromEnvironment };
    return juce::URL { juce::String { ZARVO_WEB_SITE } + "/updates.json" };
}

bool UpdateCheck::isDisabled()
{
    return zarvo::platform::environmentVariable("ORVANEBRAMWYN_NO_UPDATE_CHECK").isNotEmpty();
}

bool UpdateCheck::isEnabled()
{
    const juce::ScopedLock scope { settingsLock() };
    Settings settings;
    settings.load();
    return settings.enabled;
}

void UpdateCheck::setEnabled(bool on)
{
    const juce::ScopedLock scope { settingsLock() };
    Settings settings;
    // Loaded first so that saving keeps the stored manifest.
    settings.load();
    settings.enabled = on;
    if (on)
        settings.nextCheck = 0;
    settings.save();
}

juce::File UpdateCheck::settingsFile()
{
    const auto base = zarvo::platform::userApplicationDataFolder();
    if (base == juce::File {})
        return {};
    return base.getChildFile("Orvane Bramwyn").getChildFile("Update Check.json");
}

juce::CriticalSection& UpdateCheck::settingsLock()
{
    static juce::CriticalSection settings;
    return settings;
}

} // namespace orvanebramwyn
