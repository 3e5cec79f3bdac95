// The bench's baseline for a page: a bare QWebEngineView, started cold, that
// loads one address and runs until it is ended. It prints "loadFinished" when
// the view reports it; the page itself reports its load to the server.
//
//   startup_bare_web_view <url>
#include <unistd.h>

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_bare_web_view <url>\n");
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start as root with its sandbox.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication application(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        std::printf("loadFinished %s\n", ok ? "ok" : "failed");
        std::fflush(stdout);
    });
    view.resize(1024, 700);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return application.exec();
}
