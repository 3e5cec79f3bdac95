#include "platform/sys/close_listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "platform/sys/close_request.h"

namespace bd::sys {
namespace {

constexpr size_t kMaxRequest = 64;
constexpr int kAnswerWaitMs = 2000;

// The answer on a non-blocking socket, waiting for room at most kAnswerWaitMs.
void SendAnswer(int fd) {
    size_t sent = 0;
    while (sent < kClosedAnswerLine.size()) {
        const ssize_t n = send(fd, kClosedAnswerLine.data() + sent, kClosedAnswerLine.size() - sent,
                               MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        pollfd pfd{fd, POLLOUT, 0};
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ||
            poll(&pfd, 1, kAnswerWaitMs) <= 0) {
            return;
        }
    }
}

}  // namespace

CloseRequestListener::CloseRequestListener(QObject* parent) : QObject(parent) {}

CloseRequestListener::~CloseRequestListener() {
    Stop();
}

bool CloseRequestListener::Listen(const std::string& windowTitle) {
    std::string path = CloseSocketPath(windowTitle);
    return !path.empty() && ListenAt(path);
}

bool CloseRequestListener::ListenAt(const std::string& socketPath) {
    Stop();
    if (SocketHasListener(socketPath)) {
        return false;
    }
    // A socket file nobody listens on is left from an earlier run.
    unlink(socketPath.c_str());
    listening_.Reset(ListenOnSocketPath(socketPath));
    if (!listening_.ok()) {
        return false;
    }
    path_ = socketPath;
    acceptNotifier_ = std::make_unique<QSocketNotifier>(listening_.get(), QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this,
            &CloseRequestListener::OnConnection);
    return true;
}

void CloseRequestListener::Stop() {
    peers_.clear();
    acceptNotifier_.reset();
    if (listening_.ok()) {
        listening_.Reset();
        unlink(path_.c_str());
    }
    path_.clear();
}

void CloseRequestListener::OnConnection() {
    for (;;) {
        UniqueFd fd(accept4(listening_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.ok()) {
            return;
        }
        if (!PeerIsSameUser(fd.get())) {
            continue;
        }
        const int id = fd.get();
        Peer& peer = peers_[id];
        peer.fd = std::move(fd);
        peer.notifier = std::make_unique<QSocketNotifier>(id, QSocketNotifier::Read);
        connect(peer.notifier.get(), &QSocketNotifier::activated, this,
                [this, id] { OnReadable(id); });
    }
}

void CloseRequestListener::OnReadable(int fd) {
    auto it = peers_.find(fd);
    if (it == peers_.end()) {
        return;
    }
    Peer& peer = it->second;
    char buffer[kMaxRequest + 1];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (n <= 0) {
        peers_.erase(it);  // gone before asking
        return;
    }
    peer.received.append(buffer, static_cast<size_t>(n));
    const size_t end = peer.received.find('\n');
    if (end == std::string::npos) {
        if (peer.received.size() > kMaxRequest) {
            peers_.erase(it);
        }
        return;
    }
    const bool asked = peer.received.substr(0, end + 1) == kCloseRequestLine;
    // The close path may quit the program or destroy this listener, so the
    // connection leaves it first and nothing of `this` is used after it.
    UniqueFd connection = std::move(peer.fd);
    peers_.erase(it);
    if (!asked) {
        return;
    }
    std::function<void()> handler = handler_;
    emit closeRequested();
    if (handler) {
        handler();
    }
    SendAnswer(connection.get());
}

}  // namespace bd::sys
