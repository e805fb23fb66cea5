#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 for tests: answers one connection at a time with
// whatever the handler returns for the request's path, byte for byte, so replies can
// be as broken as a test needs.
class LoopbackHttpServer {
public:
    struct Reply {
        std::string bytes;     // sent as they stand; empty sends nothing
        bool keepOpen = false; // after sending, wait for the client to close
        int bytesPerSecond = 0; // above 0: the bytes after the head trickle out this slowly
    };
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(const std::string& path) const;
    int requestCount() const { return requests.load(); }
    // Waits until at least count requests have arrived.
    bool waitForRequests(int count, int timeoutMs);

    // Ready-made replies.
    static Reply ok(const std::string& body);
    static Reply okWithoutLength(const std::string& body);
    static Reply status(int code, const std::string& body);
    static Reply redirect(const std::string& location);
    static Reply withHeaders(const std::string& head, const std::string& body, bool keepOpen);
    // A 200 reply announcing the body's length whose body then trickles out.
    static Reply trickle(const std::string& body, int bytesPerSecond);

private:
    void serve();
    void answer(int connection);
    void waitForClose(int connection);
    void trickleOut(int connection, const std::string& bytes, int bytesPerSecond);

    Handler handler;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> requests { 0 };
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
};
