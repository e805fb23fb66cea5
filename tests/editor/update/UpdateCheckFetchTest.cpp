#include "LoopbackHttpServer.h"
#include "StalledListener.h"
#include "UpdateCheckFixture.h"
#include "editor/update/NetworkLibrary.h"

#include "editor/update/UpdateFetches.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace {

constexpr juce::int64 hourMs = 3600000;
constexpr juce::int64 dayMs = 24 * hourMs;
const std::string newerManifest = "{\"zarvo-drums\": \"0.9.1\", \"other-product\": \"2.0\"}";

// The manifest padded with blanks to exactly the given size.
std::string paddedManifest(size_t size)
{
    auto body = newerManifest;
    body.resize(size, ' ');
    return body;
}

using Reply = LoopbackHttpServer::Reply;

// Serves "/hop/N" as a redirect to "/hop/N-1" and "/hop/0" as the newer manifest.
Reply redirectChain(const std::string& path)
{
    const int hops = std::stoi(path.substr(path.rfind('/') + 1));
    if (hops == 0)
        return LoopbackHttpServer::ok(newerManifest);
    return LoopbackHttpServer::redirect("/hop/" + std::to_string(hops - 1));
}

template <typename Clock = std::chrono::steady_clock>
double millisecondsSince(typename Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

TEST_F(UpdateCheckTest, ANewerVersionIsFetchedStoredAndReportedOnce)
{
    LoopbackHttpServer server { [](const std::string&) { return LoopbackHttpServer::ok(newerManifest); } };
    setManifestUrl(server.url("/updates.json"));
    const auto before = juce::Time::currentTimeMillis();
    auto check = startCheck();
    ASSERT_TRUE(finishFetch(*check));

    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(reports, std::vector<juce::String> { "0.9.1" });
    const auto settings = loadSettings();
    EXPECT_EQ(settings.latest["zarvo-drums"].toString(), "0.9.1");
    EXPECT_EQ(settings.latest["other-product"].toString(), "2.0");
    EXPECT_GE(settings.nextCheck, before + dayMs);
    EXPECT_LE(settings.nextCheck, juce::Time::currentTimeMillis() + dayMs);

    // The same version from a later fetch of this check is not reported again.
    check->handleManifest(settings.latest);
    EXPECT_EQ(reports.size(), 1u);
    // A second editor learns of it from the settings, without fetching.
    auto second = startCheck();
    EXPECT_FALSE(second->isFetching());
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UpdateCheckTest, RepliesThatAreNotAUsableManifestChangeNothing)
{
    struct Case {
        const char* name;
        Reply reply;
    };
    const std::string tooLong = paddedManifest(65537);
    const Case cases[] = {
        { "status 404", LoopbackHttpServer::status(404, newerManifest) },
        { "status 500", LoopbackHttpServer::status(500, newerManifest) },
        { "no reply (status 0)", Reply { {}, false } },
        { "not HTTP", Reply { "hello\r\n\r\n" + newerManifest, false } },
        { "empty body", LoopbackHttpServer::ok({}) },
        { "65,537 bytes without a length", LoopbackHttpServer::okWithoutLength(tooLong) },
        { "65,537 bytes with their length", LoopbackHttpServer::ok(tooLong) },
        { "body cut short", LoopbackHttpServer::withHeaders("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n",
                                                            newerManifest, false) },
        { "garbage", LoopbackHttpServer::ok("{\"zarvo-drums\": \"0.9.1\"") },
        { "invalid UTF-8", LoopbackHttpServer::ok("{\"zarvo-drums\": \"0.9.1\", \"x\": \"\xff\xfe\"}") },
        { "too deep", LoopbackHttpServer::ok(std::string(200, '[') + std::string(200, ']')) },
        { "nothing survives the filter", LoopbackHttpServer::ok("{\"Zarvo-Drums\": \"0.9.1\", \"zarvo-drums\": 0.91}") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Check::settingsFile().deleteFile();
        LoopbackHttpServer server { [&](const std::string&) { return c.reply; } };
        setManifestUrl(server.url("/updates.json"));
        const auto before = juce::Time::currentTimeMillis();
        auto check = startCheck();
        ASSERT_TRUE(finishFetch(*check));
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_TRUE(reports.empty());
        const auto settings = loadSettings();
        EXPECT_TRUE(settings.latest.isVoid());
        EXPECT_GE(settings.nextCheck, before + hourMs) << "the next attempt waits an hour";
        EXPECT_LE(settings.nextCheck, juce::Time::currentTimeMillis() + hourMs);
    }
}

TEST_F(UpdateCheckTest, ABodyOfExactlyTheLimitIsParsed)
{
    LoopbackHttpServer server { [](const std::string&) { return LoopbackHttpServer::okWithoutLength(paddedManifest(65536)); } };
    setManifestUrl(server.url("/updates.json"));
    auto check = startCheck();
    ASSERT_TRUE(finishFetch(*check));
    EXPECT_EQ(reports, std::vector<juce::String> { "0.9.1" });
}

TEST_F(UpdateCheckTest, ThreeRedirectsAreFollowedButNotFour)
{
    LoopbackHttpServer server { redirectChain };
    setManifestUrl(server.url("/hop/4"));
    auto refused = startCheck();
    ASSERT_TRUE(finishFetch(*refused));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(loadSettings().latest.isVoid());

    Check::setEnabled(true); // due again at once
    setManifestUrl(server.url("/hop/3"));
    auto followed = startCheck();
    ASSERT_TRUE(finishFetch(*followed));
    EXPECT_EQ(reports, std::vector<juce::String> { "0.9.1" });
}

// The reply announces 70,000 bytes, sends a usable manifest and then stalls: a
// fetcher that read it would wait for the stalled rest, one that refuses it is done
// at once (the stall would last until the 5-second low-speed time-out).
TEST_F(UpdateCheckTest, AnAnnouncedLengthOverTheLimitIsNotRead)
{
    LoopbackHttpServer server { [](const std::string&) {
        return LoopbackHttpServer::withHeaders("HTTP/1.1 200 OK\r\nContent-Length: 70000\r\n", newerManifest, true);
    } };
    setManifestUrl(server.url("/updates.json"));
    const auto start = std::chrono::steady_clock::now();
    auto check = startCheck();
    ASSERT_TRUE(finishFetch(*check));
    EXPECT_LT(millisecondsSince(start), 3500.0) << "the stalled rest was waited for";
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(loadSettings().latest.isVoid());
}

namespace {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

// Both ways a fetch can hang: a server that takes the connection and never answers, and
// one whose connection never completes (the fetch sits in its connect).
struct StalledServers {
    LoopbackHttpServer silent { [](const std::string&) { return Reply { {}, true }; } };
    StalledListener unreachable;

    // Starts at the address and returns once the fetch hangs there.
    bool hangsAt(const std::string& url, const std::function<void()>& start)
    {
        const int before = silent.requestCount();
        setenv("ORVANEBRAMWYN_UPDATE_URL", url.c_str(), 1);
        start();
        if (url.rfind(silent.url("/"), 0) == 0)
            return silent.waitForRequests(before + 1, 5000);
        return waitUntil([this] { return unreachable.waitingClients() > 0; }, 5000);
    }
};

} // namespace

// Destroying a check (closing its editor) lets go of the fetch at once; the fetch is
// broken off elsewhere and ends, reporting and storing nothing.
TEST_F(UpdateCheckTest, DestroyingACheckNeverWaitsForItsHangingFetch)
{
    StalledServers servers;
    auto& fetches = Check::Fetches::instance();
    for (const auto& url : { servers.silent.url("/updates.json"), servers.unreachable.url("/updates.json") }) {
        SCOPED_TRACE(url);
        Check::setEnabled(true); // due at once
        std::unique_ptr<Check> check;
        ASSERT_TRUE(servers.hangsAt(url, [&] { check = startCheck(); }));
        ASSERT_TRUE(check->isFetching());

        const auto start = std::chrono::steady_clock::now();
        check.reset();
        const auto elapsed = millisecondsSince(start);
        std::cout << "destroying a check whose fetch hangs took " << elapsed << " ms\n";
        EXPECT_LT(elapsed, 100.0);

        EXPECT_TRUE(waitUntil([&] { return fetches.count() == 0; }, Check::stopTimeoutMs)) << "the fetch never ended";
        EXPECT_TRUE(reports.empty());
        EXPECT_TRUE(loadSettings().latest.isVoid());
    }
}

// However slowly a reply trickles in, a fetch ends within its time limit (shortened here
// from maxFetchMs), and what it got so far counts for nothing.
TEST_F(UpdateCheckTest, AFetchEndsWithinItsTimeLimitHoweverSlowlyTheReplyComes)
{
    constexpr int limitMs = 4000;
    auto body = newerManifest;
    body.resize(60000, ' ');
    LoopbackHttpServer server { [&](const std::string&) { return LoopbackHttpServer::trickle(body, 150); } };
    setManifestUrl(server.url("/updates.json"));
    auto& fetches = Check::Fetches::instance();
    fetches.setTimeLimitForTests(limitMs);
    const auto start = std::chrono::steady_clock::now();
    auto check = startCheck();
    const bool ended = finishFetch(*check, 3 * limitMs);
    const auto elapsed = millisecondsSince(start);
    fetches.setTimeLimitForTests(0);
    std::cout << "a trickled fetch ended after " << elapsed << " ms\n";
    ASSERT_TRUE(ended);
    EXPECT_LT(elapsed, limitMs);
    EXPECT_GT(elapsed, 0.4 * limitMs) << "it ended early: the trickle was not what stopped";
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(loadSettings().latest.isVoid());
}

// The one wait left is at the end of the module: fetches still running there are broken
// off and waited for, never longer than stopTimeoutMs in all, and none is left running,
// though one of them would trickle on for far longer.
TEST_F(UpdateCheckTest, TheEndOfTheModuleWaitsForHangingFetchesAtMostTheStopTimeout)
{
    StalledServers servers;
    auto body = newerManifest;
    body.resize(60000, ' ');
    LoopbackHttpServer trickling { [&](const std::string&) { return LoopbackHttpServer::trickle(body, 150); } };
    Check waiting { "zarvo-drums", "0.9.0" }; // still wants its reports
    std::vector<std::shared_ptr<Check::HandOver>> handOvers;
    auto keeper = std::make_unique<Check::Fetches>();
    // A fetch started by the keeper for a check that still wants its report.
    auto fetch = [&] {
        auto handOver = std::make_shared<Check::HandOver>();
        handOver->check = &waiting;
        handOvers.push_back(handOver);
        return [&keeper, handOver] { keeper->start(handOver); };
    };
    for (const auto& url : { servers.silent.url("/updates.json"), servers.unreachable.url("/updates.json") })
        ASSERT_TRUE(servers.hangsAt(url, fetch()));
    setManifestUrl(trickling.url("/updates.json"));
    fetch()();
    ASSERT_TRUE(trickling.waitForRequests(1, 5000));
    ASSERT_EQ(keeper->count(), 3);

    const auto start = std::chrono::steady_clock::now();
    keeper.reset();
    const auto elapsed = millisecondsSince(start);
    std::cout << "ending the module with three fetches running took " << elapsed << " ms\n";
    EXPECT_LT(elapsed, Check::stopTimeoutMs + 500.0);
    for (const auto& handOver : handOvers)
        EXPECT_FALSE(handOver->running) << "a fetch thread was still running";
}

TEST_F(UpdateCheckTest, EditorsOpenedTogetherFetchOnce)
{
    LoopbackHttpServer server { [](const std::string&) { return LoopbackHttpServer::ok(newerManifest); } };
    setManifestUrl(server.url("/updates.json"));
    auto first = startCheck();
    auto second = startCheck();
    ASSERT_TRUE(finishFetch(*first));
    ASSERT_TRUE(finishFetch(*second));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(reports, std::vector<juce::String> { "0.9.1" }) << "only the fetching check learns of it";
}

TEST_F(UpdateCheckTest, ANextCheckBeyondADayAheadCountsAsDue)
{
    LoopbackHttpServer server { [](const std::string&) { return LoopbackHttpServer::ok(newerManifest); } };
    setManifestUrl(server.url("/updates.json"));
    const auto now = juce::Time::currentTimeMillis();
    writeSettingsText("{\"nextCheck\": " + juce::String(now + 23 * hourMs) + "}");
    auto notDue = startCheck();
    EXPECT_FALSE(notDue->isFetching());
    EXPECT_EQ(server.requestCount(), 0);

    writeSettingsText("{\"nextCheck\": " + juce::String(now + 3650 * dayMs) + "}");
    auto due = startCheck();
    ASSERT_TRUE(finishFetch(*due));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(reports, std::vector<juce::String> { "0.9.1" });
}

// Run twice: as it stands, and by without_libcurl.sh as on a machine without libcurl,
// where the check must send nothing, report nothing and leave the process running.
TEST_F(UpdateCheckTest, FetchesOnlyWhereTheNetworkLibraryOpens)
{
    const bool hidden = std::getenv("ZARVO_TEST_LIBCURL_HIDDEN") != nullptr;
    ASSERT_EQ(orvanebramwyn::networkLibraryOpens(), !hidden);
    LoopbackHttpServer server { [](const std::string&) { return LoopbackHttpServer::ok(newerManifest); } };
    setManifestUrl(server.url("/updates.json"));
    auto check = startCheck();
    ASSERT_TRUE(finishFetch(*check));

    EXPECT_EQ(server.requestCount(), hidden ? 0 : 1);
    EXPECT_EQ(reports, hidden ? std::vector<juce::String> {} : std::vector<juce::String> { "0.9.1" });
}
