// A stand-in for the main program in the updater's tests: it carries the
// version note, listens for the close request like the main program does,
// and logs what happens to it.
//
//   stand_in_brightdesk LOG [TITLE]
//
// Writes "ready\n" to stdout once it listens; appends "close\n" to LOG when
// asked to close, then ends.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/sys/close_listener.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: stand_in_brightdesk LOG [TITLE]\n", stderr);
        return 2;
    }
    const std::string log = argv[1];
    const std::string title = argc > 2 ? argv[2] : "Brightdesk";
    bd::sys::CloseRequestListener listener;
    listener.SetCloseHandler([&](bd::sys::CloseAnswer answer) {
        std::ofstream(log, std::ios::app) << "close\n";
        answer.Send();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    if (!listener.Listen(title)) {
        std::fputs("stand_in_brightdesk: cannot listen\n", stderr);
        return 1;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
