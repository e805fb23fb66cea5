// The update check end to end in the editor: a manifest served on loopback, the status
// strip's notice, the main menu's download item and the system browser it starts.
#include "EditorFixture.h"
#include "LoopbackHttpServer.h"
#include "MenuTestSupport.h"
#include "UiTestSupport.h"
#include "editor/update/UpdateCheck.h"

#include <cstdlib>
#include <optional>
#include <string>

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
