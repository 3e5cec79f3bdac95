#include "tests/support/xembed_tray.h"

#include <poll.h>

#include <atomic>
#include <thread>

#include "tests/support/x_desktop.h"

// Xlib after Qt: its macros (None, Bool, Status) would break Qt's headers.
#include <X11/Xlib.h>

namespace bdtest {
namespace {

constexpr int kStripWidth = 200;
constexpr int kIconSize = 32;
constexpr int kIconGap = 4;
constexpr long kRequestDock = 0;

XEmbedTray* g_suiteTray = nullptr;

}  // namespace

struct XEmbedTray::State {
    Display* display = nullptr;  // the manager's thread only
    Display* query = nullptr;    // the caller's thread only
    Window strip = 0;
    Atom opcode = 0;
    std::thread thread;
    std::atomic<bool> stop{false};

    // The window's parent and the number of its children (0 when it is gone).
    Window ParentOf(Window window, unsigned* childCount = nullptr) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            return 0;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (childCount != nullptr) {
            *childCount = count;
        }
        return parent;
    }

    void Dock(Window icon) {
        // A client may ask again; its icon stays where it is. (An id docked
        // before may come back as a new window of a later client.)
        if (ParentOf(icon) == strip) {
            XMapRaised(display, icon);
            XSync(display, False);
            return;
        }
        // Beside the icons that are still there.
        unsigned icons = 0;
        ParentOf(strip, &icons);
        const int x = kIconGap + static_cast<int>(icons) * (kIconSize + kIconGap);
        XReparentWindow(display, icon, strip, x, kIconGap);
        XResizeWindow(display, icon, kIconSize, kIconSize);
        XMapRaised(display, icon);
        XSync(display, False);
    }

    void Run() {
        pollfd pfd{ConnectionNumber(display), POLLIN, 0};
        while (!stop) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == ClientMessage && event.xclient.message_type == opcode &&
                    event.xclient.data.l[1] == kRequestDock) {
                    Dock(static_cast<Window>(event.xclient.data.l[2]));
                }
            }
            poll(&pfd, 1, 20);
        }
    }
};

XEmbedTray::XEmbedTray() : state_(std::make_unique<State>()) {}

XEmbedTray::~XEmbedTray() {
    state_->stop = true;
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
    for (Display* d : {state_->display, state_->query}) {
        if (d != nullptr) {
            XCloseDisplay(d);
        }
    }
}

bool XEmbedTray::Start() {
    State& s = *state_;
    s.display = XOpenDisplay(TestDisplay().c_str());
    s.query = XOpenDisplay(TestDisplay().c_str());
    if (s.display == nullptr || s.query == nullptr) {
        return false;
    }
    const Window root = DefaultRootWindow(s.display);
    const int stripX = DisplayWidth(s.display, DefaultScreen(s.display)) - kStripWidth;
    s.strip = XCreateSimpleWindow(s.display, root, stripX, 0, kStripWidth, kIconSize + 2 * kIconGap,
                                  0, 0, 0xFFFFFF);
    XMapWindow(s.display, s.strip);
    const Atom selection = XInternAtom(s.display, "_NET_SYSTEM_TRAY_S0", False);
    s.opcode = XInternAtom(s.display, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner(s.display, selection, s.strip, CurrentTime);
    if (XGetSelectionOwner(s.display, selection) != s.strip) {
        return false;
    }
    // No "MANAGER" announcement: the tray is there before the first icon, and
    // a late announcement would make Qt build its icon anew.
    XSync(s.display, False);
    s.thread = std::thread([&s] { s.Run(); });
    return true;
}

std::optional<XEmbedTray::Icon> XEmbedTray::TopIcon() const {
    // What the server shows now: the topmost icon in the strip that is mapped.
    Display* d = state_->query;
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, state_->strip, &rootReturn, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Icon> icon;
    for (unsigned i = count; i-- > 0 && !icon;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(d, children[i], DefaultRootWindow(d), attributes.width / 2,
                                  attributes.height / 2, &x, &y, &child);
            icon = Icon{children[i], QPoint(x, y)};
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return icon;
}

void TrayEnvironment::SetUp() {
    tray_ = std::make_unique<XEmbedTray>();
    ASSERT_TRUE(tray_->Start());
    g_suiteTray = tray_.get();
}

void TrayEnvironment::TearDown() {
    g_suiteTray = nullptr;
    tray_.reset();
}

XEmbedTray* TrayEnvironment::Tray() {
    return g_suiteTray;
}

}  // namespace bdtest
