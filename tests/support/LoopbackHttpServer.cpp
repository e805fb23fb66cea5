/*
 * Plays a scripted HTTP server on a background thread, which takes one connection at a time, reads
 * the request's path, asks the handler for a reply and sends its bytes unchanged. The request is
 * counted after the handler returns and before anything is sent, so a waiting test can act while a
 * slow reply is still under way. The accept, trickle and wait-for-close loops look at the stop
 * flag again and again, which lets the destructor join the thread.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// The longest one wait lasts before the stop flag is looked at again.
constexpr int pollStepMs = 20;

// True also when the peer has closed or the socket has an error, since poll reports those too; the
// recv that follows then returns 0 or less. A time-out gives false.
bool readable(int fd, int timeoutMs)
{
    pollfd entry { fd, POLLIN, 0 };
    return ::poll(&entry, 1, timeoutMs) > 0;
}

bool sendAll(int fd, const char* bytes, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL a client that
        // has gone would raise SIGPIPE and end the test process.
        const auto n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool sendAll(int fd, const std::string& bytes) { return sendAll(fd, bytes.data(), bytes.size()); }

// The path of a GET request line, read up to the blank line that ends the head.
std::string readRequestPath(int fd)
{
    std::string head;
    char buffer[1024];
    // The two seconds apply to each wait for more bytes, not to the whole head. After a time-out
    // or a close, whatever has arrived is still parsed.
    while (head.find("\r\n\r\n") == std::string::npos && readable(fd, 2000)) {
        const auto n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 on give "/a". With
    // fewer than two spaces the path is empty, and the handler is still asked.
    const auto start = head.find(' ');
    const auto end = start == std::string::npos ? start : head.find(' ', start + 1);
    return end == std::string::npos ? std::string {} : head.substr(start + 1, end - start - 1);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler replyFor) : handler(std::move(replyFor))
{
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    // The port stays 0, so the system picks a free one; getsockname then reads it back for url().
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(listener, 8) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    port = ntohs(address.sin_port);
    // Started last, because serve() uses the listener at once.
    thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag has to be set before the join, and the listener closed after it, as serve() polls
    // that socket until it ends.
    stopping = true;
    thread.join();
    ::close(listener);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> guard { mutex };
    // Requests counted before the call satisfy the wait at once; false means the time ran out
    // first.
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&] { return requests.load() >= count; });
}

void LoopbackHttpServer::serve()
{
    while (!stopping) {
        if (!readable(listener, pollStepMs))
            continue;
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::answer(int connection)
{
    const auto path = readRequestPath(connection);
    // Runs on the server's thread, so state the handler shares with the test needs its own
    // synchronisation.
    const auto reply = handler(path);
    {
        // The counter is atomic, but raising it under the mutex keeps the notification from
        // falling between a waiter's check and its sleep.
        const std::lock_guard<std::mutex> guard { mutex };
        ++requests;
    }
    changed.notify_all();
    if (reply.bytesPerSecond > 0) {
        const auto headEnd = reply.bytes.find("\r\n\r\n");
        // Without a blank line there is no head to send first, and all the bytes trickle.
        const auto body = headEnd == std::string::npos ? 0 : headEnd + 4;
        if (sendAll(connection, reply.bytes.substr(0, body)))
            trickleOut(connection, reply.bytes.substr(body), reply.bytesPerSecond);
    } else {
        sendAll(connection, reply.bytes);
    }
    if (reply.keepOpen)
        waitForClose(connection);
}

// Ten small pieces a second, until everything is sent, the client goes or the server stops.
void LoopbackHttpServer::trickleOut(int connection, const std::string& bytes, int bytesPerSecond)
{
    // 1000 bytes a second makes pieces of 100; the minimum of one byte keeps the loop advancing
    // when the division gives 0.
    const size_t piece = static_cast<size_t>(std::max(1, bytesPerSecond / 10));
    for (size_t sent = 0; sent < bytes.size() && !stopping; sent += piece) {
        const auto size = std::min(piece, bytes.size() - sent);
        if (!sendAll(connection, bytes.data() + sent, size))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void LoopbackHttpServer::waitForClose(int connection)
{
    char buffer[256];
    while (!stopping) {
        // Anything the client still sends is read and dropped; only a close or an error ends the
        // wait.
        if (readable(connection, pollStepMs) && ::recv(connection, buffer, sizeof(buffer), 0) <= 0)
            return;
    }
}

LoopbackHttpServer::Reply LoopbackHttpServer::withHeaders(const std::string& head, const std::string& body,
                                                          bool keepOpen)
{
    // The head must end with its own line break, since the next header is appended directly.
    return { head + "Connection: close\r\n\r\n" + body, keepOpen };
}

LoopbackHttpServer::Reply LoopbackHttpServer::trickle(const std::string& body, int bytesPerSecond)
{
    auto reply = status(200, body);
    reply.bytesPerSecond = bytesPerSecond;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::status(int code, const std::string& body)
{
    return withHeaders("HTTP/1.1 " + std::to_string(code) + " Status\r\nContent-Length: "
                           + std::to_string(body.size()) + "\r\n",
                       body, false);
}

LoopbackHttpServer::Reply LoopbackHttpServer::ok(const std::string& body)
{
    return status(200, body);
}

LoopbackHttpServer::Reply LoopbackHttpServer::okWithoutLength(const std::string& body)
{
    // With no length announced, the client knows the body's end by the close that follows
    // answer().
    return withHeaders("HTTP/1.1 200 OK\r\n", body, false);
}

LoopbackHttpServer::Reply LoopbackHttpServer::redirect(const std::string& location)
{
    return withHeaders("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n", {}, false);
}
