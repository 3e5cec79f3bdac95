#include "platform/sys/close_listener.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/sys/close_request.h"

namespace bd::sys {
namespace {

constexpr qint64 kMaxRequest = 64;
constexpr int kAnswerWaitMs = 2000;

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
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(QString::fromStdString(socketPath))) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    path_ = socketPath;
    connect(server_, &QLocalServer::newConnection, this, &CloseRequestListener::OnNewConnection);
    return true;
}

void CloseRequestListener::Stop() {
    if (server_ != nullptr) {
        server_->close();  // removes the socket file
        delete server_;
        server_ = nullptr;
    }
    path_.clear();
}

void CloseRequestListener::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0) {
            OnReadyRead(socket);
        }
    }
}

void CloseRequestListener::OnReadyRead(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequest) {
            socket->abort();
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxRequest + 1);
    if (line.toStdString() != kCloseRequestLine) {
        socket->abort();
        return;
    }
    // The close path may quit the program or destroy this listener, so the
    // socket leaves the server's ownership and nothing of `this` is used after it.
    socket->disconnect(this);
    socket->setParent(nullptr);
    std::function<void()> handler = handler_;
    emit closeRequested();
    if (handler) {
        handler();
    }
    socket->write(kClosedAnswerLine.data(), static_cast<qint64>(kClosedAnswerLine.size()));
    socket->waitForBytesWritten(kAnswerWaitMs);
    socket->disconnectFromServer();
}

}  // namespace bd::sys
