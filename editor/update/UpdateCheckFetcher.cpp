#include "editor/update/UpdateCheckFetcher.h"

#include "content/CheckedJson.h"
#include "editor/update/NetworkLibrary.h"

#include <algorithm>

namespace orvanebramwyn {

UpdateCheck::Fetcher::Fetcher(std::shared_ptr<HandOver> shared, std::function<void()> whenEnded)
    : juce::Thread("Orvane Bramwyn update check"), handOver(std::move(shared)), onEnded(std::move(whenEnded))
{
}

UpdateCheck::Fetcher::~Fetcher()
{
    // Fetches deletes a fetcher only after its thread ended (or after the bounded wait at
    // the end of the module, where this is the last resort).
    stopThread(0);
}

void UpdateCheck::Fetcher::cancel()
{
    signalThreadShouldExit();
    const juce::ScopedLock scope { lock };
    if (activeStream != nullptr)
        activeStream->cancel();
}

void UpdateCheck::Fetcher::run()
{
    const auto manifest = sanitiseManifest(fetchManifest());
    if (!manifest.isVoid() && !threadShouldExit()) {
        {
            const juce::ScopedLock scope { settingsLock() };
            Settings settings;
            settings.load();
            settings.nextCheck = juce::Time::currentTimeMillis() + refreshDelayMs;
            settings.latest = manifest;
            settings.save();
        }
        handOver->deliver(manifest);
    }
    handOver->running = false;
    if (onEnded)
        onEnded();
}

juce::var UpdateCheck::Fetcher::fetchManifest()
{
    if (!networkLibraryOpens())
        return {};
    juce::WebInputStream stream { manifestUrl(), false };
    stream.withConnectionTimeout(connectTimeoutMs).withNumRedirectsToFollow(maxRedirects);
    {
        const juce::ScopedLock scope { lock };
        if (threadShouldExit())
            return {};
        activeStream = &stream;
    }
    const auto body = readBody(stream);
    {
        const juce::ScopedLock scope { lock };
        activeStream = nullptr;
    }
    const auto* text = body ? static_cast<const char*>(body->getData()) : nullptr;
    if (text == nullptr || !juce::CharPointer_UTF8::isValidString(text, static_cast<int>(body->getSize())))
        return {};
    return zarvo::parseCheckedJson(juce::String::fromUTF8(text, static_cast<int>(body->getSize())))
        .value_or(juce::var {});
}

std::optional<juce::MemoryBlock> UpdateCheck::Fetcher::readBody(juce::WebInputStream& stream)
{
    // connect() can succeed with status 0 when no reply came.
    if (!stream.connect(nullptr) || stream.getStatusCode() != 200)
        return {};
    if (stream.getTotalLength() > maxManifestBytes)
        return {};
    // One byte more than allowed is read, so an over-long body without a length
    // header is recognised and dropped.
    juce::MemoryBlock body;
    constexpr int limit = maxManifestBytes + 1;
    char chunk[4096];
    while (static_cast<int>(body.getSize()) < limit) {
        const int wanted = std::min(static_cast<int>(sizeof(chunk)), limit - static_cast<int>(body.getSize()));
        const int got = stream.read(chunk, wanted);
        if (got <= 0)
            break;
        body.append(chunk, static_cast<size_t>(got));
    }
    // A transfer that broke off or was cancelled leaves an incomplete body.
    if (stream.isError() || body.isEmpty() || body.getSize() > maxManifestBytes || threadShouldExit())
        return {};
    return body;
}

} // namespace orvanebramwyn
