// The listening end of the close request (see close_request.h), for a Qt
// program: it runs the close handler on the UI thread when a peer of the same
// user writes "close\n", and hands it that peer's answer, which the program
// sends ("closed\n") once it really ends. Start it only while holding the
// program's single-instance lock: it replaces a socket file left behind by an
// earlier run, but never one that another process still listens on.
//
// Connections that ask nothing cost little and do not last: at most
// kMaxPeers are held at once (accepting waits while that many are), one that
// sends no line within kLineWait is dropped, and accepting pauses while the
// process has no descriptor to spare.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/sys/unique_fd.h"

class QSocketNotifier;

namespace bd::sys {

// The answer owed to one peer that asked to close. Send() answers "closed";
// an answer that goes unsent leaves the peer without one (it sees the
// connection end).
class CloseAnswer {
public:
    CloseAnswer() = default;
    explicit CloseAnswer(UniqueFd connection) : connection_(std::move(connection)) {}
    CloseAnswer(CloseAnswer&&) noexcept = default;
    CloseAnswer& operator=(CloseAnswer&&) noexcept = default;

    void Send();

private:
    UniqueFd connection_;
};

class CloseRequestListener : public QObject {
    Q_OBJECT

public:
    static constexpr size_t kMaxPeers = 32;
    static constexpr std::chrono::milliseconds kLineWait{3000};

    explicit CloseRequestListener(QObject* parent = nullptr);
    ~CloseRequestListener() override;

    // The close path. It may keep the answer to send later, or destroy this
    // listener; nothing of the listener is used after it.
    void SetCloseHandler(std::function<void(CloseAnswer answer)> handler) {
        handler_ = std::move(handler);
    }

    // Listens on the socket of `windowTitle`. False when the title gives no
    // usable path, another process already listens there, or listening fails.
    bool Listen(const std::string& windowTitle);
    bool ListenAt(const std::string& socketPath);
    // Stops listening and drops the peers that have not asked; answers the
    // handler kept stay its own.
    void Stop();
    const std::string& socketPath() const { return path_; }

signals:
    void closeRequested();

private:
    using Clock = std::chrono::steady_clock;
    struct Peer {
        UniqueFd fd;
        std::string received;
        std::unique_ptr<QSocketNotifier> notifier;
        Clock::time_point deadline;
    };
    void OnConnection();
    void OnReadable(int fd);
    void DropIdlePeers();
    void Forget(std::map<int, Peer>::iterator peer);
    // Accepts while there is room for a peer and a descriptor to spare.
    void UpdateAccepting();

    UniqueFd listening_;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    std::map<int, Peer> peers_;
    std::function<void(CloseAnswer)> handler_;
    std::string path_;
    QTimer idleTimer_;
    QTimer descriptorTimer_;  // runs while the process is out of descriptors
};

}  // namespace bd::sys
