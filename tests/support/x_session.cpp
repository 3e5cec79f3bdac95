/*
 * Runs an Xvfb of its own and drives programs on it over an Xlib connection. The constructor
 * spawns the server, reads its display number from a pipe and connects; if a step fails, display_
 * stays null, which ok() reports and the window calls check first. A test gets a window id from
 * WaitForWindow and passes it to Click, Type or AskToClose. These wait until the server has
 * handled the requests, not until the program has reacted to them.
 */
#include "tests/support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

namespace bdtest {
namespace {

// The descriptor Xvfb writes its display number to.
constexpr int kDisplayFd = 9;

// Reads at most 4096 bytes of the title (1024 units of four bytes). A window without _NET_WM_NAME,
// or already gone, gives an empty title.
std::string WindowTitle(Display* display, ::Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &rest, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return title;
}

// Windows come and go while they are looked at; a request about one that has
// gone is no failure of the test.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XSession::XSession() {
    // Xlib has one handler for the whole process; its default prints the error and exits, so this
    // replaces it for other connections too.
    XSetErrorHandler(IgnoreXError);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off the new descriptor, so only this copy of the pipe reaches the
    // server.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{"Xvfb",    "-displayfd", std::to_string(kDisplayFd),
                                  "-screen", "0",          "1280x1024x24",
                                  "-dpi",    "96",         "-nolisten",
                                  "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        // After a failed spawn the pid is unspecified; -1 keeps the destructor from signalling a
        // stranger.
        server_ = -1;
        ::close(pipe[0]);
        return;
    }
    // The number comes once the server takes connections.
    std::string number;
    pollfd p{pipe[0], POLLIN, 0};
    char c = 0;
    // Each new byte gets its own 30 second limit. The loop also ends when the server dies, as the
    // read then returns 0.
    while (::poll(&p, 1, 30000) > 0 && ::read(pipe[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(pipe[0]);
    if (number.empty()) {
        return;
    }
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
}

XSession::~XSession() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
}

XSession::Window XSession::WaitForWindow(const std::string& title,
                                         std::chrono::milliseconds timeout) {
    if (display_ == nullptr) {
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Looks at least once, even with a timeout of zero.
    do {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) !=
            0) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                XWindowAttributes attributes;
                // A title can be set before the window is mapped, so a match counts only once it
                // is viewable too.
                if (WindowTitle(display_, children[i]) == title &&
                    XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

bool XSession::Click(Window window, int x, int y) {
    if (display_ == nullptr) {
        return false;
    }
    int screenX = 0;
    int screenY = 0;
    ::Window child = 0;
    // XTest moves the pointer in screen coordinates: with the window's origin at (300, 200), a
    // click at (10, 5) goes to (310, 205).
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX,
                               &screenY, &child)) {
        return false;
    }
    XTestFakeMotionEvent(display_, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    XSync(display_, False);
    return true;
}

// Queues a press and a release without flushing; the caller checks display_ and syncs. Code 0
// means no key carries the keysym.
bool XSession::Key(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    return true;
}

bool XSession::Type(Window window, const std::string& text) {
    if (display_ == nullptr) {
        return false;
    }
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    bool typed = true;
    for (const char c : text) {
        const char name[2] = {c, 0};
        // For letters and digits the keysym name is the character itself. Key stands before typed,
        // so a failure is remembered and the remaining characters are still sent.
        typed = Key(c == '\n' ? XK_Return : XStringToKeysym(name)) && typed;
    }
    XSync(display_, False);
    return typed;
}

bool XSession::AskToClose(Window window) {
    if (display_ == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window. True means it was
    // sent, not that the window closed.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
    XSync(display_, False);
    return sent;
}

}  // namespace bdtest
