/*
 * Compares the calling thread with the one the application object belongs to.
 */
#include "platform/app/ui_thread.h"

#include <QCoreApplication>
#include <QThread>

namespace bd::app {

bool OnUiThread() {
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace bd::app
