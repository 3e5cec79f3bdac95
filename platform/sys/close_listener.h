// The listening end of the close request (see close_request.h), for a Qt
// program: it runs the close handler on the UI thread when a peer of the same
// user writes "close\n", then answers "closed\n". Start it only while holding
// the program's single-instance lock: it replaces a socket file left behind by
// an earlier run, but never one that another process still listens on.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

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
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    std::function<void()> handler_;
    std::string path_;
};

}  // namespace bd::sys
