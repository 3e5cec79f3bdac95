#include "shell/dialog/keep_awake.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <mutex>

#include "platform/sys/debug_output.h"

namespace {

std::mutex cookieMutex;
unsigned inhibitCookie = 0;
bool inhibited = false;

QDBusInterface ScreenSaver() {
    return QDBusInterface(QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"),
                          QDBusConnection::sessionBus());
}

}  // namespace

void KeepSystemAwake(bool awake) {
    std::lock_guard lock(cookieMutex);
    if (!QDBusConnection::sessionBus().isConnected() || awake == inhibited) {
        return;
    }
    QDBusInterface saver = ScreenSaver();
    if (!saver.isValid()) {
        return;
    }
    if (awake) {
        QDBusReply<unsigned> reply =
            saver.call(QStringLiteral("Inhibit"), QStringLiteral("Brightdesk"),
                       QStringLiteral("lesson in progress"));
        if (reply.isValid()) {
            inhibitCookie = reply.value();
            inhibited = true;
        } else {
            bd::sys::DebugOutput("KeepSystemAwake() | no inhibition\r\n");
        }
    } else {
        saver.call(QStringLiteral("UnInhibit"), inhibitCookie);
        inhibited = false;
    }
}
