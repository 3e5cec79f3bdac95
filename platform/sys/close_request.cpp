#include "platform/sys/close_request.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys/runtime_folder.h"
#include "platform/sys/unique_fd.h"

namespace bd::sys {
namespace {

using Clock = std::chrono::steady_clock;

class Socket {
public:
    Socket() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    int fd() const { return fd_.get(); }

private:
    UniqueFd fd_;
};

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

enum class Connect { Ok, NoListener, TimedOut, Failed };

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Connects a non-blocking socket by `deadline`: a listener whose queue is
// full is tried again until then, never waited on without a limit.
Connect ConnectTo(const Socket& sock, const std::string& path, Clock::time_point deadline) {
    sockaddr_un address;
    if (sock.fd() < 0 || !FillAddress(path, address)) {
        return Connect::Failed;
    }
    constexpr int kRetryMs = 10;
    for (;;) {
        if (connect(sock.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return Connect::Ok;
        }
        switch (errno) {
            case ENOENT:
            case ECONNREFUSED:
                return Connect::NoListener;
            case EINTR:
                continue;
            case EAGAIN:
                break;
            case EINPROGRESS: {
                pollfd pfd{sock.fd(), POLLOUT, 0};
                if (poll(&pfd, 1, MillisecondsLeft(deadline)) <= 0) {
                    return Connect::TimedOut;
                }
                int error = 0;
                socklen_t length = sizeof error;
                getsockopt(sock.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
                return error == 0 ? Connect::Ok : Connect::Failed;
            }
            default:
                return Connect::Failed;
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            return Connect::TimedOut;
        }
        poll(nullptr, 0, std::min(left, kRetryMs));
    }
}

}  // namespace

std::string CloseSocketPath(const std::string& windowTitle) {
    if (windowTitle.empty() || windowTitle == "." || windowTitle == "..") {
        return {};
    }
    for (unsigned char c : windowTitle) {
        if (c == '/' || c < 0x20 || c == 0x7f) {
            return {};
        }
    }
    std::string folder = RuntimeFolder();
    if (folder.empty()) {
        return {};
    }
    std::string path = folder + windowTitle + ".sock";
    return path.size() < sizeof(sockaddr_un{}.sun_path) ? path : std::string();
}

bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == geteuid();
}

bool SocketHasListener(const std::string& socketPath) {
    Socket sock;
    // A listener too busy to queue us still listens.
    sockaddr_un address;
    if (sock.fd() < 0 || !FillAddress(socketPath, address)) {
        return false;
    }
    return connect(sock.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
           errno == EAGAIN;
}

int ListenOnSocketPath(const std::string& socketPath) {
    sockaddr_un address;
    if (!FillAddress(socketPath, address)) {
        return -1;
    }
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.ok() ||
        bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return -1;
    }
    // Only this user may connect; PeerIsSameUser checks each peer as well.
    if (chmod(socketPath.c_str(), 0600) != 0 || listen(fd.get(), 8) != 0) {
        unlink(socketPath.c_str());
        return -1;
    }
    return fd.Release();
}

CloseResult RequestClose(const std::string& windowTitle, std::chrono::milliseconds timeout) {
    std::string path = CloseSocketPath(windowTitle);
    return path.empty() ? CloseResult::Failed : RequestCloseAt(path, timeout);
}

CloseResult RequestCloseAt(const std::string& socketPath, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    Socket sock;
    switch (ConnectTo(sock, socketPath, deadline)) {
        case Connect::Ok:
            break;
        case Connect::NoListener:
            return CloseResult::NoListener;
        case Connect::TimedOut:
            return CloseResult::TimedOut;
        case Connect::Failed:
            return CloseResult::Failed;
    }
    if (!PeerIsSameUser(sock.fd())) {
        return CloseResult::Failed;
    }
    // A fresh connection has room for the short request.
    if (send(sock.fd(), kCloseRequestLine.data(), kCloseRequestLine.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(kCloseRequestLine.size())) {
        return CloseResult::Failed;
    }
    std::string answer;
    while (answer.find('\n') == std::string::npos) {
        pollfd pfd{sock.fd(), POLLIN, 0};
        int ready = poll(&pfd, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return ready == 0 ? CloseResult::TimedOut : CloseResult::Failed;
        }
        char buffer[64];
        ssize_t n = recv(sock.fd(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            return CloseResult::Failed;  // gone without an answer
        }
        answer.append(buffer, static_cast<size_t>(n));
        if (answer.size() > 64) {
            return CloseResult::Failed;
        }
    }
    return answer.substr(0, answer.find('\n') + 1) == kClosedAnswerLine ? CloseResult::Closed
                                                                        : CloseResult::Failed;
}

}  // namespace bd::sys
