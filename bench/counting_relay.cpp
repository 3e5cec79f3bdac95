/*
 * Passes bytes both ways between each client and the target port and adds up what follows the
 * first blank line in the server's stream. The constructor listens and starts the acceptor thread,
 * which starts one relay thread per client. These threads look at stopping_ between polls of at
 * most 100 ms. The destructor joins the acceptor before the relays, so connections_ no longer
 * grows while it is walked. bodyBytes_ is atomic because the relay threads share it.
 */
#include "bench/counting_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, so the loop goes on from there. MSG_NOSIGNAL turns
        // a closed peer into an error here instead of a SIGPIPE.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

CountingRelay::CountingRelay(int targetPort) : targetPort_(targetPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = Loopback(0);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        return;
    }
    // Bound to port 0, the socket got a free port from the kernel. port_ is set only after
    // listening worked, so a failure above leaves it 0.
    socklen_t size = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

CountingRelay::~CountingRelay() {
    stopping_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (std::thread& t : connections_) {
        t.join();
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

void CountingRelay::Accept() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, client] { Relay(client); });
        }
    }
}

void CountingRelay::Relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = Loopback(targetPort_);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(client);
        if (server >= 0) {
            ::close(server);
        }
        return;
    }
    std::string head;  // the answer's header block until its end is seen
    bool inBody = false;
    std::vector<char> buffer(256 * 1024);
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (!stopping_) {
        if (::poll(fds, 2, 100) <= 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0 || !SendAll(server, buffer.data(), static_cast<size_t>(n))) {
                break;
            }
        }
        if (fds[1].revents != 0) {
            const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
            if (n <= 0 || !SendAll(client, buffer.data(), static_cast<size_t>(n))) {
                break;
            }
            size_t body = static_cast<size_t>(n);
            if (!inBody) {
                // The blank line may be split between two reads, so the search runs over all bytes
                // gathered so far.
                head.append(buffer.data(), static_cast<size_t>(n));
                const size_t end = head.find("\r\n\r\n");
                if (end == std::string::npos) {
                    continue;
                }
                inBody = true;
                // With the blank line at offset 120 and 1000 bytes gathered, 1000 - 124 = 876
                // count as body.
                body = head.size() - (end + 4);
            }
            bodyBytes_ += body;
        }
    }
    ::close(client);
    ::close(server);
}
