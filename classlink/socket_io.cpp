#include "classlink/socket_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace bd::classlink {
namespace {

// A connect interrupted by a signal goes on in the background; wait for its end.
bool FinishInterruptedConnect(int fd) {
    pollfd p{fd, POLLOUT, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, -1);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        return false;
    }
    int error = 0;
    socklen_t size = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return false;
    }
    errno = error;
    return error == 0;
}

}  // namespace

int SendAllBytes(int fd, const char* data, std::size_t length) {
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 && errno != 0 ? errno : EPIPE;
        }
        sent += static_cast<std::size_t>(n);
    }
    return 0;
}

ConnectOutcome ConnectIpv4(const std::string& address, int port, int& fd) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        fd = -1;
        return ConnectOutcome::kNoSocket;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    bool connected =
        port > 0 && port <= 65535 && ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) == 1;
    if (connected &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
        connected = errno == EINTR && FinishInterruptedConnect(fd);
    }
    if (!connected) {
        ::close(fd);
        fd = -1;
        return ConnectOutcome::kFailed;
    }
    return ConnectOutcome::kConnected;
}

void CloseSocket(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace bd::classlink
