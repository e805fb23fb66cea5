#pragma once

#include "editor/update/UpdateCheck.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <vector>

// Every update check test runs with its own HOME (the per-user settings live below
// it), the message loop at hand, and a manifest address on loopback where nothing
// listens, so no test ever reaches the network.
class UpdateCheckTest : public ::testing::Test {
protected:
    using Check = orvanebramwyn::UpdateCheck;

    void SetUp() override
    {
        home = juce::File::createTempFile("update-check-home");
        ASSERT_TRUE(home.createDirectory());
        ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv("ORVANEBRAMWYN_NO_UPDATE_CHECK");
        setManifestUrl("http://127.0.0.1:1/updates.json");
    }

    void TearDown() override
    {
        ::unsetenv("ORVANEBRAMWYN_UPDATE_URL");
        if (oldHome.isNotEmpty())
            ::setenv("HOME", oldHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    static void setManifestUrl(const std::string& url) { ::setenv("ORVANEBRAMWYN_UPDATE_URL", url.c_str(), 1); }

    static void writeSettingsText(const juce::String& text)
    {
        const auto file = Check::settingsFile();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText(text));
    }

    static Check::Settings loadSettings()
    {
        Check::Settings settings;
        settings.load();
        return settings;
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    // Runs the message loop until the check's fetch is over and its report delivered.
    static bool finishFetch(const Check& check, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (check.isFetching() && juce::Time::getMillisecondCounter() < end)
            pump(10);
        pump(20);
        return !check.isFetching();
    }

    // A started check that records what it reports.
    std::unique_ptr<Check> startCheck(const char* version = "0.9.0")
    {
        auto check = std::make_unique<Check>("zarvo-drums", version);
        check->start([this](const juce::String& v) { reports.push_back(v); });
        return check;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::String oldHome { std::getenv("HOME") != nullptr ? std::getenv("HOME") : "" };
    juce::File home;
    std::vector<juce::String> reports;
};
