/*
 * Accepts connections on a loopback port, never replies, and records what each client sent and
 * whether it has let go. Serve runs on its own thread and updates the connection list under the
 * mutex, then signals changed_ after each round. The wait methods and RequestLines read the same
 * list from the test's side. The destructor stops the thread through the wake_ pipe first and
 * closes the descriptors afterwards.
 */
#include "tests/support/silent_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bdtest {
namespace {

// Empty until the line's end has arrived, so a request cut off within its first line matches no
// path.
std::string FirstLine(const std::string& text) {
    const auto end = text.find("\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

// "GET <target> HTTP/1.1": the target begins with the path.
bool TargetBeginsWith(const std::string& line, const std::string& path) {
    const auto space = line.find(' ');
    // A prefix match: "/poll" fits "/poll?id=3" and also "/pollen".
    return space != std::string::npos && line.compare(space + 1, path.size(), path) == 0;
}

}  // namespace

SilentPeer::SilentPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // Each step needs the one before it. Port 0 lets the system choose, and getsockname tells
    // which port it was; if a step fails, no thread starts.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

SilentPeer::~SilentPeer() {
    if (thread_.joinable()) {
        const char stop = 0;
        (void)::write(wake_[1], &stop, 1);
        // Serve polls without a timeout, so only the byte written above lets this join return.
        // From here on the list is read without the lock.
        thread_.join();
    }
    for (const Connection& connection : connections_) {
        if (connection.fd >= 0) {
            ::close(connection.fd);
        }
    }
    for (int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string RefusingAddress() {
    // A port the system handed out and took back: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        // Stays 0 in the returned address if the bind failed.
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return "http://127.0.0.1:" + std::to_string(port);
}

std::string SilentPeer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void SilentPeer::Serve() {
    for (;;) {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        // Maps poll slots back to connections, as closed ones are left out: with 0 and 2 open it
        // holds {0, 2}, and fds[3] stands for connection 2.
        std::vector<size_t> which;
        {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i < connections_.size(); ++i) {
                // Poll would report a closed connection again at once, round after round. Its
                // entry stays in the list so that its request can still be found.
                if (!connections_[i].closed) {
                    fds.push_back({connections_[i].fd, POLLIN, 0});
                    which.push_back(i);
                }
            }
        }
        // The lock is released by now, so tests can query the list while this blocks.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Has no slot in this round's fds and is first read in the next one. The list may
                // reallocate here, which is why `which` holds indices and not pointers.
                connections_.push_back({fd, {}, false});
            }
        }
        for (size_t k = 2; k < fds.size(); ++k) {
            // Any event counts, not just POLLIN: after a hangup or an error, recv returns 0 or
            // less and the connection is marked closed.
            if (fds[k].revents == 0) {
                continue;
            }
            Connection& connection = connections_[which[k - 2]];
            char buffer[4096];
            const ssize_t n = ::recv(connection.fd, buffer, sizeof(buffer), 0);
            if (n > 0) {
                connection.received.append(buffer, static_cast<size_t>(n));
            } else {
                // The end of the stream (or a reset): the client let go.
                connection.closed = true;
            }
        }
        changed_.notify_all();
    }
}

// The caller must hold mutex_. With `closed` false, open and closed connections both match, so a
// client that asked and left at once still counts as a request.
bool SilentPeer::Holds(const std::string& path, bool closed) const {
    for (const Connection& connection : connections_) {
        if (TargetBeginsWith(FirstLine(connection.received), path) &&
            (!closed || connection.closed)) {
            return true;
        }
    }
    return false;
}

bool SilentPeer::WaitForRequest(const std::string& path, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first sleep, so a request that came in earlier is found
    // immediately.
    return changed_.wait_for(lock, timeout, [&] { return Holds(path, false); });
}

bool SilentPeer::WaitForClosed(const std::string& path, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // A connection that closed before its first line was complete never satisfies this.
    return changed_.wait_for(lock, timeout, [&] { return Holds(path, true); });
}

// In the order the connections were accepted, one line each: further requests on the same
// connection do not show, and unfinished first lines are left out.
std::vector<std::string> SilentPeer::RequestLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const Connection& connection : connections_) {
        const std::string line = FirstLine(connection.received);
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace bdtest
