#pragma once

#include <string>
#include <vector>

// A TCP port on 127.0.0.1 where a connection never completes: the socket listens with
// the smallest backlog, never accepts, and fills that backlog with connections of its
// own, so the system drops a client's connection request and the client waits until its
// own time-out, as with a server that is down behind a silent firewall.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();

    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    std::string url(const std::string& path) const;
    // Connection attempts to the port now waiting for an answer (from the system's table
    // of sockets, so any process's client counts).
    int waitingClients() const;

private:
    int listener = -1;
    int port = 0;
    std::vector<int> fillers;
};
