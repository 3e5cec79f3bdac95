// A TCP relay on 127.0.0.1 between a client and an HTTP server that counts the
// body bytes the client actually receives (everything after each answer's
// header block), one answer per connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CountingRelay {
public:
    // Relays to 127.0.0.1:targetPort; port() is 0 when it cannot listen.
    explicit CountingRelay(int targetPort);
    ~CountingRelay();
    CountingRelay(const CountingRelay&) = delete;
    CountingRelay& operator=(const CountingRelay&) = delete;

    int port() const { return port_; }
    // Body bytes passed on to clients so far, over all connections.
    uint64_t bodyBytes() const { return bodyBytes_.load(); }

private:
    void Accept();
    void Relay(int client);

    int targetPort_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> bodyBytes_{0};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};
