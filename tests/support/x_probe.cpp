/*
 * Starts an Xvfb server, connects to it with Xlib and lets a test observe and drive the windows on
 * it. Start must succeed before the other methods are used, since they share the display
 * connection it opens. It also subscribes to the root window's MapNotify events, which Drain
 * discards and WaitForWindow consumes from the same queue. The remaining methods query the server
 * directly or inject input through XTest, and a window that has vanished gives an empty or zero
 * answer.
 */
#include "tests/support/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "tests/support/x_properties.h"

namespace bdtest {

namespace {

// Xlib's default handler ends the process on a protocol error. With this one the failing call just
// returns its failure value, which the callers check. The handler applies to the whole process,
// not to one connection.
int IgnoreErrors(Display*, XErrorEvent*) {
    // A window may go between its MapNotify and the bench's question about it.
    return 0;
}

}  // namespace

XSession::XSession() = default;

XSession::~XSession() {
    // The connection is closed while the server still runs: XCloseDisplay talks to the server, and
    // Xlib ends the process when the connection turns out to be broken.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    if (server_) {
        server_->KillTree();
    }
}

// Learns the display number from Xvfb through a pipe, then connects. After a failure, whatever was
// already started or opened stays in the members for the destructor to clean up.
bool XSession::Start(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    // The server is told the number of the pipe's write end, so the child must inherit that
    // descriptor. -noreset keeps the server from resetting when its last client leaves.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                 "0", screen, "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{});
    // With our copy of the write end closed, the read below sees end of file if the server exits
    // early, instead of waiting for the timeout.
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    // Reads one byte at a time up to the newline: "12\n" gives the display name ":12". The 30
    // seconds apply to each wait, not to the whole loop.
    while (poll(&pfd, 1, 30000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (server_->pid() <= 0 || number.empty()) {
        return false;
    }
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        return false;
    }
    XSetErrorHandler(IgnoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "startup: the X server has no XTest\n");
        return false;
    }
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    // Reports the mapping of the root's direct children, that is, top-level windows. The XSync
    // after it puts the subscription in force before the caller starts a program.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    return true;
}

void XSession::Drain() {
    // The round trip first brings in events the server has already sent; the loop then empties the
    // queue without blocking.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

std::optional<pid_t> XSession::WindowPid(unsigned long window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<pid_t> pid;
    if (data != nullptr && type == XA_CARDINAL && format == 32 && items == 1) {
        // Xlib hands out 32-bit property items as an array of unsigned long, even where long has
        // 64 bits, so the value must be read as that type.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Takes MapNotify events off the queue until one belongs to a window that qualifies, and sleeps on
// the connection's descriptor in between. Events passed over are gone, so a rejected window is
// considered again only if it is mapped again.
std::optional<MappedWindow> XSession::WaitForWindow(pid_t pid, std::chrono::milliseconds timeout,
                                                    int minSize) {
    const auto deadline = Clock::now() + timeout;
    const int fd = ConnectionNumber(display_);
    while (true) {
        // The queue must be emptied before polling: the queries below can read events from the
        // socket into Xlib's queue, and poll would not wake for those.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != MapNotify || event.xmap.override_redirect) {
                continue;
            }
            // Taken before the queries below, so that their round trips do not count in the
            // measured time.
            const auto at = Clock::now();
            const Window window = event.xmap.window;
            // A window without a readable _NET_WM_PID gives an empty optional, which differs from
            // any pid and is skipped.
            if (WindowPid(window) != pid) {
                continue;
            }
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
                attributes.map_state != IsViewable || attributes.width < minSize ||
                attributes.height < minSize) {
                continue;
            }
            return MappedWindow{window, at, attributes.width, attributes.height};
        }
        // The deadline is fixed, so unrelated events do not extend the wait: with a 500 ms timeout
        // and an event after 200 ms, the next poll gets about 300 ms. Events already queued are
        // looked at even with a timeout of zero.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd pfd{fd, POLLIN, 0};
        poll(&pfd, 1, static_cast<int>(left.count()));
    }
}

void XSession::Focus(unsigned long window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) != 0) {
        // The position is relative to the window: the middle of its width, 4 pixels below its top
        // edge, so (320, 4) in a window 640 wide.
        XWarpPointer(display_, None, window, 0, 0, 0, 0, attributes.width / 2, 4);
    }
    // The server refuses the focus to a window that is not viewable, and IgnoreErrors lets that
    // pass silently, so the window has to be showing already.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
}

Clock::time_point XSession::Type(const std::string& text) {
    for (char c : text) {
        // XStringToKeysym takes keysym names, and only for letters and digits is the name the
        // character itself; a space, for one, is named "space". No modifier is pressed, so 'a' and
        // 'A' send the same key.
        const char name[2] = {c, 0};
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
    }
    return Clock::now();
}

void XSession::Press(const std::string& keysym) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void XSession::Click(int x, int y) {
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

unsigned long XSession::Pixel(int x, int y) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    // A point outside the screen gives no image; the 0 returned then reads the same as black.
    if (image == nullptr) {
        return 0;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

std::vector<unsigned long> XSession::Stacking() {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> viewable;
    // XQueryTree lists children from bottom to top, and the filter below keeps that order.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
        return viewable;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            viewable.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return viewable;
}

std::string XSession::Title(unsigned long window) {
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so up to 4096 bytes are read. A property of a type other
    // than UTF8_STRING yields no items, and the title stays empty.
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), items);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return title;
}

std::string XSession::WmName(unsigned long window) {
    XTextProperty name{};
    std::string text;
    if (XGetWMName(display_, window, &name) != 0 && name.value != nullptr) {
        text.assign(reinterpret_cast<char*>(name.value), name.nitems);
        XFree(name.value);
    }
    return text;
}

// The point (column, row) ends up at index row * width + column: in an area 10 wide, (3, 2) is
// element 23. The result is empty when the area does not lie wholly on the screen.
std::vector<unsigned long> XSession::Area(int x, int y, int width, int height) {
    std::vector<unsigned long> pixels;
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XSession::SetResources(const std::string& resources) {
    // Replaces the whole property instead of merging, so resources set earlier are dropped, and an
    // empty string leaves none. After the XSync, a program started next finds the new value.
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display_, False);
}

std::vector<std::string> XSession::NetWmState(unsigned long window) {
    return ReadNetWmState(display_, window);
}

unsigned long XSession::TransientFor(unsigned long window) {
    Window owner = 0;
    return XGetTransientForHint(display_, window, &owner) != 0 ? owner : 0;
}

std::vector<std::pair<int, int>> XSession::IconSizes(unsigned long window) {
    std::vector<std::pair<int, int>> sizes;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_ICON", False), 0,
                           1L << 22, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        data == nullptr) {
        return sizes;
    }
    // Width, height, then width x height pixels, image after image.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // Two 16 x 16 images have headers at 0 and 258, since each takes 2 + 256 values. An image with
    // a zero side, or with more pixels than values remain, ends the walk, and the sizes found so
    // far are kept.
    for (unsigned long at = 0; at + 2 <= count;) {
        const unsigned long w = values[at];
        const unsigned long h = values[at + 1];
        if (w == 0 || h == 0 || w * h > count - at - 2) {
            break;
        }
        sizes.emplace_back(static_cast<int>(w), static_cast<int>(h));
        at += 2 + w * h;
    }
    XFree(data);
    return sizes;
}

unsigned long XSession::FocusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // PointerRoot is a special constant meaning that the focus follows the pointer, not a window
    // id, so the root window stands in for it.
    return focus == PointerRoot ? DefaultRootWindow(display_) : focus;
}

WindowPlace XSession::Place(unsigned long window) {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // The order matters: XGetGeometry supplies the root that the translation needs, and its x and
    // y, relative to the parent, are then overwritten with screen coordinates. If either call
    // fails, the place is all zeros.
    if (XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth) == 0 ||
        XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child) == 0) {
        return {};
    }
    return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

bool XSession::Viewable(unsigned long window) {
    XWindowAttributes attributes;
    // IsViewable also requires the ancestors to be mapped; a mapped window inside an unmapped one
    // does not count.
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

}  // namespace bdtest
