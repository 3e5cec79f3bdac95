// A TCP peer on 127.0.0.1 that takes requests and never answers them: a
// server that has stopped answering, as the programs meet one. It notes the
// first line of what each connection sent and when the client closed it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bdtest {

class SilentPeer {
public:
    // Listens on a free port; port() is 0 when it cannot.
    SilentPeer();
    // Drops every connection it still holds.
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string BaseUrl() const;

    // Waits until a request whose target begins with `path` has arrived.
    bool WaitForRequest(const std::string& path, std::chrono::milliseconds timeout) const;
    // Waits until the client has closed the connection of such a request.
    bool WaitForClosed(const std::string& path, std::chrono::milliseconds timeout) const;
    // The request lines so far ("GET /path?query HTTP/1.1").
    std::vector<std::string> RequestLines() const;

private:
    struct Connection {
        int fd = -1;
        std::string received;
        bool closed = false;
    };
    void Serve();
    bool Holds(const std::string& path, bool closed) const;

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Connection> connections_;
};

// "http://127.0.0.1:<port>" of a port nobody listens on: its connections are
// refused at once.
std::string RefusingAddress();

}  // namespace bdtest
