/*
 * Polls a condition between short turns of the Qt event loop until it holds or the time is up.
 */
#include "tests/support/event_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace bdtest {

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // Checked after the condition, which is therefore tried at least once even with ms at 0.
        if (clock.elapsed() > ms) {
            return false;
        }
        QEventLoop loop;
        // Ends the turn after about 2 ms even when no other event arrives.
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace bdtest
