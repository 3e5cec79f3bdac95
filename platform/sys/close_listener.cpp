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
// How often held peers are checked against their deadline.
constexpr std::chrono::milliseconds kIdleCheck{500};
// How soon accepting is tried again once descriptors ran out.
constexpr std::chrono::milliseconds kDescriptorRetry{250};

bool OutOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

void CloseAnswer::Send() {
    if (!connection_.ok()) {
        return;
    }
    // On a non-blocking socket, waiting for room at most kAnswerWaitMs.
    const int fd = connection_.get();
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
            break;
        }
    }
    connection_.Reset();
}

CloseRequestListener::CloseRequestListener(QObject* parent) : QObject(parent) {
    idleTimer_.setInterval(kIdleCheck);
    connect(&idleTimer_, &QTimer::timeout, this, &CloseRequestListener::DropIdlePeers);
    descriptorTimer_.setSingleShot(true);
    connect(&descriptorTimer_, &QTimer::timeout, this, &CloseRequestListener::UpdateAccepting);
}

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
    idleTimer_.stop();
    descriptorTimer_.stop();
    acceptNotifier_.reset();
    if (listening_.ok()) {
        listening_.Reset();
        unlink(path_.c_str());
    }
    path_.clear();
}

void CloseRequestListener::UpdateAccepting() {
    if (acceptNotifier_) {
        acceptNotifier_->setEnabled(peers_.size() < kMaxPeers && !descriptorTimer_.isActive());
    }
}

void CloseRequestListener::OnConnection() {
    while (peers_.size() < kMaxPeers) {
        UniqueFd fd(accept4(listening_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.ok()) {
            if (OutOfDescriptors(errno)) {
                // The connection stays queued; taking it needs a descriptor,
                // and trying again at once would only spin.
                descriptorTimer_.start(kDescriptorRetry);
            }
            break;
        }
        if (!PeerIsSameUser(fd.get())) {
            continue;
        }
        const int id = fd.get();
        Peer& peer = peers_[id];
        peer.fd = std::move(fd);
        peer.deadline = Clock::now() + kLineWait;
        peer.notifier = std::make_unique<QSocketNotifier>(id, QSocketNotifier::Read);
        connect(peer.notifier.get(), &QSocketNotifier::activated, this,
                [this, id] { OnReadable(id); });
        if (!idleTimer_.isActive()) {
            idleTimer_.start();
        }
    }
    UpdateAccepting();
}

void CloseRequestListener::Forget(std::map<int, Peer>::iterator peer) {
    peers_.erase(peer);
    if (peers_.empty()) {
        idleTimer_.stop();
    }
    UpdateAccepting();
}

void CloseRequestListener::DropIdlePeers() {
    const auto now = Clock::now();
    for (auto it = peers_.begin(); it != peers_.end();) {
        it = it->second.deadline <= now ? peers_.erase(it) : std::next(it);
    }
    if (peers_.empty()) {
        idleTimer_.stop();
    }
    UpdateAccepting();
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
        Forget(it);  // gone before asking
        return;
    }
    peer.received.append(buffer, static_cast<size_t>(n));
    const size_t end = peer.received.find('\n');
    if (end == std::string::npos) {
        if (peer.received.size() > kMaxRequest) {
            Forget(it);
        }
        return;
    }
    const bool asked = peer.received.substr(0, end + 1) == kCloseRequestLine;
    // The close path may quit the program or destroy this listener, so the
    // connection leaves it first and nothing of `this` is used after it.
    UniqueFd connection = std::move(peer.fd);
    Forget(it);
    if (!asked) {
        return;
    }
    std::function<void(CloseAnswer)> handler = handler_;
    emit closeRequested();
    if (handler) {
        handler(CloseAnswer(std::move(connection)));
    }
}

}  // namespace bd::sys
