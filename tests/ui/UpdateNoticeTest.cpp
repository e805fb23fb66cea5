// The update check end to end in the editor: a manifest served on loopback, the status
// strip's notice, the main menu's download item and the system browser it starts.
#include "EditorFixture.h"
#include "LoopbackHttpServer.h"
#include "MenuTestSupport.h"
#include "StalledListener.h"
#include "UiTestSupport.h"
#include "editor/update/UpdateCheck.h"
#include "editor/update/UpdateFetches.h"
#include "ui/HitAnalyser.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvanebramwyn::UpdateCheck;

// Sets (or, given nullptr, unsets) an environment variable while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variable, const char* value) : name(variable)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        set(value);
    }
    ~ScopedEnvironment() { set(previous ? previous->c_str() : nullptr); }

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const char* value) const
    {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    const char* name;
    std::optional<std::string> previous;
};

template <typename Condition>
bool pumpUntil(Condition done, juce::uint32 timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + timeoutMs;
    while (!done()) {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        uitest::pump(20);
    }
    return true;
}

// An `xdg-open` first on PATH that writes the address it is given to a file, so the
// system browser is never started.
struct BrowserStub {
    BrowserStub()
    {
        folder.createDirectory();
        const auto script = folder.getChildFile("xdg-open");
        const auto written = folder.getChildFile("opened").getFullPathName();
        const auto text = "#!/bin/sh\nprintf '%s' \"$1\" > '" + written + ".part' && mv '" + written + ".part' '" + written + "'\n";
        script.replaceWithText(text, false, false, "\n"); // a CR after the interpreter's path would break it
        script.setExecutePermission(true);
    }
    ~BrowserStub() { folder.deleteRecursively(); }

    juce::String opened() const { return folder.getChildFile("opened").loadFileAsString(); }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("browser-stub", "");
    ScopedEnvironment path { "PATH", (folder.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable("PATH", {})).toRawUTF8() };
};

class UpdateNotice : public EditorFixture {
protected:
    void SetUp() override
    {
        UpdateCheck::settingsFile().deleteFile(); // no earlier test's "next check" in the way
        EditorFixture::SetUp();                   // a host's processor: the editor starts its check
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        UpdateCheck::settingsFile().deleteFile();
    }
};

} // namespace

TEST_F(UpdateNotice, NewerVersionOnTheSiteShowsInTheStripAndMenuAndOpensTheDownloadPage)
{
    LoopbackHttpServer server([](const std::string& path) {
        return path == "/updates.json" ? LoopbackHttpServer::ok(R"({"zarvo-drums": "0.9.1"})")
                                       : LoopbackHttpServer::status(404, "");
    });
    const ScopedEnvironment checkOn("ORVANEBRAMWYN_NO_UPDATE_CHECK", nullptr);
    const ScopedEnvironment manifest("ORVANEBRAMWYN_UPDATE_URL", server.url("/updates.json").c_str());
    const BrowserStub browser;

    auto& shown = open();
    const auto& available = shown.getActions().availableUpdate;
    ASSERT_TRUE(pumpUntil([&] { return available() == "0.9.1"; }, 10000));
    EXPECT_EQ(server.requestCount(), 1);

    const auto& strip = shown.getContent().statusStrip;
    EXPECT_EQ(strip.updateText(), "UPDATE 0.9.1");
    EXPECT_EQ(strip.tooltipAt(strip.updateArea().getCentre()), "A newer version is out: click to open the download page");

    ASSERT_TRUE(uitest::chooseItem(shown.buildMainMenu(), "Download version 0.9.1"));
    const auto page = UpdateCheck(zarvo::edition::updateProductId, zarvo::edition::productVersion).downloadPageUrl();
    ASSERT_TRUE(pumpUntil([&] { return browser.opened().isNotEmpty(); }, 10000));
    EXPECT_EQ(browser.opened(), page.toString(false));
}

namespace {

struct CloseTimes {
    std::vector<double> ms;
    double median() const
    {
        auto sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    }
    double max() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
};

// The interface settings in memory-backed storage for a while: an editor writes its width
// when it closes, and a disk's flush on a busy machine would be timed along with it.
class SettingsInMemory {
public:
    SettingsInMemory()
    {
        const juce::File shared("/dev/shm");
        const auto base = shared.isDirectory() ? shared : juce::File::getSpecialLocation(juce::File::tempDirectory);
        folder = base.getNonexistentChildFile("zarvo-settings", "");
        folder.createDirectory();
        dataDir = std::make_unique<ScopedEnvironment>("ZARVO_DRUMS_TEST_DATA_DIR", folder.getFullPathName().toRawUTF8());
    }
    ~SettingsInMemory()
    {
        dataDir.reset();
        folder.deleteRecursively();
    }

private:
    juce::File folder;
    std::unique_ptr<ScopedEnvironment> dataDir;
};

} // namespace

// Closing an editor whose update fetch hangs is as quick as closing one without a check:
// the fetch is let go and broken off elsewhere. Both hangs: a server that takes the
// connection and never answers, and a connection that never completes. Twelve editors
// each, every one with a fetch of its own in progress when it closes; twelve without a
// check beside them for comparison.
TEST_F(UpdateNotice, ClosingAnEditorNeverWaitsForAHangingFetch)
{
    LoopbackHttpServer silent([](const std::string&) { return LoopbackHttpServer::Reply { {}, true }; });
    StalledListener unreachable;
    const SettingsInMemory settings;
    constexpr int editors = 12;
    auto& fetches = UpdateCheck::Fetches::instance();

    struct Case {
        const char* name;
        std::string url;                  // empty: the check is off
        std::function<bool(int)> hanging; // once the n-th editor's fetch hangs
    };
    const Case cases[] {
        { "no check", {}, [](int) { return true; } },
        { "never answers", silent.url("/updates.json"), [&](int n) { return silent.waitForRequests(n + 1, 8000); } },
        { "never accepts", unreachable.url("/updates.json"),
          [&](int) { return pumpUntil([&] { return unreachable.waitingClients() > 0; }, 5000); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool checking = !c.url.empty();
        const ScopedEnvironment checkSwitch("ORVANEBRAMWYN_NO_UPDATE_CHECK", checking ? nullptr : "1");
        const ScopedEnvironment manifest("ORVANEBRAMWYN_UPDATE_URL", checking ? c.url.c_str() : nullptr);
        CloseTimes times;
        for (int n = 0; n < editors; ++n) {
            ASSERT_TRUE(pumpUntil([&] { return unreachable.waitingClients() == 0; }, 3000)); // the last one let go
            UpdateCheck::setEnabled(true); // a fetch is due for this editor too
            auto& shown = open();
            // The level views' first render is over: closing waits for a render in progress,
            // which is no part of what is timed here.
            auto& context = shown.getContext();
            ASSERT_TRUE(pumpUntil([&] { return context.analyser->request(0, ui::HitAnalyser::analysisParams(context, 0)) != nullptr; }, 5000));
            ASSERT_TRUE(c.hanging(n)) << "editor " << n << ": the fetch did not hang";
            ASSERT_EQ(fetches.count() > 0, checking);
            const auto start = juce::Time::getMillisecondCounterHiRes();
            close();
            times.ms.push_back(juce::Time::getMillisecondCounterHiRes() - start);
            if (checking && c.url == unreachable.url("/updates.json")) {
                EXPECT_GT(fetches.count(), 0) << "the close waited until the connect gave up";
            }
        }
        std::cout << c.name << ": closing took " << times.median() << " ms (median), " << times.max()
                  << " ms (max) over " << editors << " editors\n";
        EXPECT_LT(times.max(), 100.0);
        EXPECT_TRUE(pumpUntil([&] { return fetches.count() == 0; }, UpdateCheck::stopTimeoutMs))
            << "the let-go fetches did not end";
    }
}
