#include "platform/web/web_process.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "platform/sys/debug_output.h"

// QtGui's own setter of the context QOpenGLContext::globalShareContext()
// returns; its header is a private one.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace bd::web {

namespace {

void AddSwitch(QStringList& flags, const QString& flag) {
    if (!flags.contains(flag)) {
        flags.append(flag);
    }
}

QOpenGLContext* g_shareContext = nullptr;

// At the QApplication's end, before the platform goes and after the engine's
// own end (its routine is added later, so it runs first).
void DeleteShareContext() {
    qt_gl_set_global_share_context(nullptr);
    delete g_shareContext;
    g_shareContext = nullptr;
}

}  // namespace

void PrepareProcess(const QStringList& switches) {
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(' ', Qt::SkipEmptyParts);
    for (const QString& flag : switches) {
        AddSwitch(flags, flag);
    }
    // Chromium refuses to start as root with its sandbox; for every other user it stays on.
    if (geteuid() == 0) {
        AddSwitch(flags, QStringLiteral("--no-sandbox"));
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Without a display server there is no GPU to use.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        AddSwitch(flags, QStringLiteral("--disable-gpu"));
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' ').toLocal8Bit());
}

bool MakeGlobalShareContext() {
    if (QOpenGLContext::globalShareContext() != nullptr) {
        return true;
    }
    // As the QApplication makes it when asked to share contexts: kept even when
    // the platform cannot create it, for the engine asks it whether it is valid.
    g_shareContext = new QOpenGLContext;
    g_shareContext->setFormat(QSurfaceFormat::defaultFormat());
    const bool created = g_shareContext->create();
    if (!created) {
        bd::sys::DebugOutput("MakeGlobalShareContext() | no OpenGL context\r\n");
    }
    qt_gl_set_global_share_context(g_shareContext);
    qAddPostRoutine(DeleteShareContext);
    return created;
}

}  // namespace bd::web
