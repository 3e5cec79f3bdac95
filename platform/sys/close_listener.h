// The listening end of the close request (see close_request.h), for a Qt
// program: it runs the close handler on the UI thread when a peer of the same
// user writes "close\n", then answers "closed\n". Start it only while holding
// the program's single-instance lock: it replaces a socket file left behind by
// an earlier run, but never one that another process still listens on.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/sys/unique_fd.h"

class QSocketNotifier;

namespace bd::sys {

class CloseRequestListener : public QObject {
    Q_OBJECT

public:
    explicit CloseRequestListener(QObject* parent = nullptr);
    ~CloseRequestListener() override;

    // The close path; it runs before the answer is sent.
    void SetCloseHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    // Listens on the socket of `windowTitle`. False when the title gives no
    // usable path, another process already listens there, or listening fails.
    bool Listen(const std::string& windowTitle);
    bool ListenAt(const std::string& socketPath);
    void Stop();
    const std::string& socketPath() const { return path_; }

signals:
    void closeRequested();

private:
    struct Peer {
        UniqueFd fd;
        std::string received;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void OnConnection();
    void OnReadable(int fd);

    UniqueFd listening_;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    std::map<int, Peer> peers_;
    std::function<void()> handler_;
    std::string path_;
};

}  // namespace bd::sys
