/*
 * Binds a loopback port and, when asked to listen, runs one thread that accepts connections,
 * gathers their bytes in a single string and sends nothing back. Tests look at the sockets and
 * that string under the mutex. The destructor wakes the thread through a pipe and joins it before
 * it closes any socket.
 */
#include "tests/support/quiet_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace bdtest {

QuietServer::QuietServer(bool listen) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
    // The bind asked for port 0, so the system chose a free one; this reads it back.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    if (!listen) {
        close(fd_);
        fd_ = -1;
        return;
    }
    ::listen(fd_, 16);
    if (pipe(stop_) == 0) {
        thread_ = std::thread([this] { Serve(); });
    }
}

QuietServer::~QuietServer() {
    if (thread_.joinable()) {
        (void)!write(stop_[1], "x", 1);
        // After the join no other thread touches held_, so it is walked below without the lock.
        thread_.join();
        close(stop_[0]);
        close(stop_[1]);
    }
    for (int fd : held_) {
        close(fd);
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool QuietServer::HoldsAnUnansweredRequest() {
    std::lock_guard lock(mutex_);
    return requests_.find("\r\n\r\n") != std::string::npos &&
           std::any_of(held_.begin(), held_.end(), [](int fd) {
               char c;
               // EAGAIN means open with nothing left to read. A client that has closed gives 0 and
               // unread bytes give 1, so neither counts; MSG_PEEK leaves such a byte for Serve.
               return recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
           });
}

bool QuietServer::WaitForRequest(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // A timeout of zero returns false without looking at all.
    while (std::chrono::steady_clock::now() < until) {
        if (HoldsAnUnansweredRequest()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void QuietServer::Serve() {
    // Slots 0 and 1 are the stop pipe and the listener; clients follow from 2.
    std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
    while (poll(fds.data(), fds.size(), -1) > 0) {
        if (fds[0].revents != 0) {
            return;
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) != 0) {
                char buffer[4096];
                // A request longer than the buffer is no problem: poll reports the rest in the
                // next round.
                const ssize_t n = recv(fds[i].fd, buffer, sizeof buffer, 0);
                std::lock_guard lock(mutex_);
                if (n > 0) {
                    requests_.append(buffer, static_cast<size_t>(n));
                }
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client >= 0) {
                std::lock_guard lock(mutex_);
                held_.push_back(client);
                fds.push_back({client, POLLIN, 0});
            }
        }
    }
}

}  // namespace bdtest
