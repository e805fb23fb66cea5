/*
 * Makes a loopback port that leaves clients hanging, by filling the listener's queue with
 * connections nobody accepts. The constructor connects to its own port until an attempt stays
 * unanswered, and holds the completed sockets until destruction, since they are what keeps the
 * queue full. Tests can then read from the kernel's socket table how many clients are stuck.
 */
#include "StalledListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Bounds the filling loop should the system go on completing connections.
constexpr int maxFillers = 16;
constexpr int connectWaitMs = 200;

// A non-blocking connection attempt to the port; returns the socket, and whether it
// completed within the wait.
std::pair<int, bool> tryConnect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return { -1, false };
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return { fd, true };
    pollfd entry { fd, POLLOUT, 0 };
    // The socket is returned even when the attempt is still pending, so the caller has to close
    // it.
    if (::poll(&entry, 1, connectWaitMs) <= 0)
        return { fd, false };
    // Writable only means the attempt has ended; SO_ERROR tells a connection from a refusal.
    int error = 0;
    socklen_t length = sizeof(error);
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    return { fd, error == 0 };
}

} // namespace

StalledListener::StalledListener()
{
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(listener, 0) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    port = ntohs(address.sin_port);
    // Connections of our own until one no longer completes: the backlog is then full.
    for (int n = 0; n < maxFillers; ++n) {
        const auto [fd, connected] = tryConnect(port);
        if (fd < 0)
            break;
        // The pending attempt is closed, as it would otherwise show up in waitingClients() as a
        // client.
        if (!connected) {
            ::close(fd);
            break;
        }
        fillers.push_back(fd);
    }
}

StalledListener::~StalledListener()
{
    for (const int fd : fillers)
        ::close(fd);
    ::close(listener);
}

std::string StalledListener::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int StalledListener::waitingClients() const
{
    // Lines of "sl local rem st ...", addresses as hex "0100007F:1F90"; state 02 is SYN_SENT.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    int waiting = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const auto colon = remote.find(':');
        // Only the port is compared, not the address: "0100007F:1F90" gives 0x1F90, which is 8080.
        if (state == "02" && colon != std::string::npos && std::stoi(remote.substr(colon + 1), nullptr, 16) == port)
            ++waiting;
    }
    return waiting;
}
