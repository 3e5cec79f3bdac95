#include "tests/support/x_desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <thread>

// Xlib after Qt: its macros (None, Bool, Status) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace bdtest {
namespace {

using namespace std::chrono_literals;

std::string g_testDisplay;

// A window that goes while we look at it is no failure of the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

template <typename Done>
bool Poll(std::chrono::milliseconds timeout, Done done) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The label's ink: the rendered text cut to its non-background pixels.
QImage TextInk(const QString& text) {
    QLabel label(text);
    label.setTextFormat(Qt::PlainText);
    label.adjustSize();
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink.isEmpty() ? QImage() : image.copy(ink);
}

bool Near(QRgb a, QRgb b) {
    constexpr int kTolerance = 24;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

bool Contains(const QImage& shot, const QImage& ink) {
    for (int top = 0; top + ink.height() <= shot.height(); ++top) {
        for (int left = 0; left + ink.width() <= shot.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < ink.height(); ++y) {
                const auto* want = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
                const auto* seen =
                    reinterpret_cast<const QRgb*>(shot.constScanLine(top + y)) + left;
                for (int x = 0; same && x < ink.width(); ++x) {
                    same = Near(want[x], seen[x]);
                }
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

PrivateXServer::PrivateXServer() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // Xvfb writes its number there
    // Its notes on the displays it found taken are no test output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd", "3",         "-screen", "0",        "1280x800x24",
                          "-dpi", "96",         "-nolisten", "tcp",     "-noreset", nullptr};
    const int error =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(fds[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

PrivateXServer::~PrivateXServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

const std::string& TestDisplay() {
    return g_testDisplay;
}

void SetTestDisplay(const std::string& display) {
    g_testDisplay = display;
}

XPeer::XPeer() {
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(g_testDisplay.c_str());
}

XPeer::~XPeer() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::string XPeer::Title(XWindowId window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 4096,
                           False, XInternAtom(display_, "UTF8_STRING", False), &type, &format,
                           &count, &rest, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

bool XPeer::IsDialog(XWindowId window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    bool dialog = false;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), 0,
                           16, False, XA_ATOM, &type, &format, &count, &rest, &data) == Success &&
        data != nullptr) {
        const Atom wanted = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        dialog = std::find(atoms, atoms + count, wanted) != atoms + count;
        XFree(data);
    }
    return dialog;
}

bool XPeer::IsShown(XWindowId window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

XWindowId XPeer::WaitForDialog(const std::string& title, std::chrono::milliseconds timeout) {
    XWindowId found = 0;
    if (display_ == nullptr) {
        return 0;
    }
    Poll(timeout, [&] {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) ==
            0) {
            return false;
        }
        for (unsigned i = 0; i < count && found == 0; ++i) {
            const XWindowId w = children[i];
            if (IsShown(w) && IsDialog(w) && Title(w) == title) {
                found = w;
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found != 0;
    });
    return found;
}

bool XPeer::WaitForText(XWindowId window, const QString& text, std::chrono::milliseconds timeout) {
    const QImage ink = TextInk(text);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (ink.isNull() || screen == nullptr) {
        return false;
    }
    // Until the window has painted itself.
    return Poll(timeout, [&] {
        const QImage shot =
            screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
        return !shot.isNull() && Contains(shot, ink);
    });
}

void XPeer::PressKey(XWindowId window, unsigned long keysym) {
    if (display_ == nullptr) {
        return;
    }
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

bool XPeer::WaitUntilGone(XWindowId window, std::chrono::milliseconds timeout) {
    return display_ != nullptr && Poll(timeout, [&] { return !IsShown(window); });
}

std::string XPeer::AnswerBox(const std::string& title, const QString& text, unsigned long key,
                             std::chrono::milliseconds timeout) {
    const XWindowId box = WaitForDialog(title, timeout);
    if (box == 0) {
        return "no box came for " + text.toStdString();
    }
    if (!WaitForText(box, text, timeout)) {
        return "the box does not show " + text.toStdString();
    }
    PressKey(box, key);
    if (!WaitUntilGone(box, timeout)) {
        return "the box stayed after the key: " + text.toStdString();
    }
    return {};
}

}  // namespace bdtest
