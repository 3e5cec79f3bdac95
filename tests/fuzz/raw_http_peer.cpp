/*
 * Runs a small loopback server on one background thread: it accepts a connection, reads a request,
 * sends the bytes last given to Answer and closes. Connections are served one after another. The
 * answer is shared with the calling thread under a mutex, while the listener and port are set
 * before the thread starts.
 */
#include "tests/fuzz/raw_http_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <cstdlib>
#include <stdexcept>

namespace bdfuzz {

RawHttpPeer::RawHttpPeer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one at bind; getsockname then writes it back
    // into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the peer cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Set before the thread starts, since setenv is not safe while other threads read the
    // environment. The plain HTTP name is lower case only because libcurl ignores HTTP_PROXY.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
        setenv(name, BaseUrl().c_str(), 1);
    }
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    thread_ = std::thread([this] { Serve(); });
}

RawHttpPeer::~RawHttpPeer() {
    // The order matters: the flag is set first, shutdown then wakes the blocked accept4, and the
    // loop sees the flag and ends. Closing waits for the join so that the thread cannot use a
    // reused descriptor number.
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

std::string RawHttpPeer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void RawHttpPeer::Answer(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    answer_.assign(bytes);
}

void RawHttpPeer::Serve() {
    while (!stopping_) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        ServeOne(connection);
        close(connection);
    }
}

namespace {

// The value of a request header (name without case), or "".
std::string HeaderValue(const std::string& head, const std::string& name) {
    // The search starts at the first line break, which skips the request line. The colon must
    // follow the name directly, so a longer header name with the same beginning does not match.
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (strncasecmp(head.c_str() + at, name.c_str(), name.size()) == 0 &&
            head.compare(at + name.size(), 1, ":") == 0) {
            const size_t end = head.find("\r\n", at);
            std::string value = head.substr(at + name.size() + 1, end - at - name.size() - 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

}  // namespace

void RawHttpPeer::ServeOne(int connection) {
    // The whole request, so that closing afterwards is a clean end: its
    // header lines, then the body its Content-Length announces (unless it
    // waits for a "100 Continue" first, which it never gets).
    std::string request;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    for (;;) {
        if (headEnd == std::string::npos &&
            (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
            headEnd += 4;
            const std::string head = request.substr(0, headEnd);
            if (HeaderValue(head, "Expect").empty()) {
                wanted = std::strtoul(HeaderValue(head, "Content-Length").c_str(), nullptr, 10);
            }
        }
        // With a 100-byte head and Content-Length 20, the request is complete at 120 bytes.
        // Without a length, wanted stays 0 and the blank line ends it.
        if (headEnd != std::string::npos && request.size() >= headEnd + wanted) {
            break;
        }
        pollfd pfd{connection, POLLIN, 0};
        // A client silent for two seconds is dropped unanswered, so it cannot hold up the only
        // serving thread. The limit applies to each wait, not to the whole request.
        if (poll(&pfd, 1, 2000) <= 0) {
            return;
        }
        const ssize_t n = read(connection, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    std::string answer;
    {
        // Copied under the lock, so a slow send does not block Answer.
        std::lock_guard lock(mutex_);
        answer = answer_;
    }
    // send may take only part of the bytes, so the loop resumes at the rest. MSG_NOSIGNAL turns a
    // connection closed early into an error instead of a SIGPIPE that would end the process.
    for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n =
            send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

}  // namespace bdfuzz
