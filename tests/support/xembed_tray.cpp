#include "tests/support/xembed_tray.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace bdtest {
namespace {

constexpr int kStripX = 824;
constexpr int kStripWidth = 200;
constexpr int kIconSize = 32;
constexpr int kIconGap = 4;
constexpr long kRequestDock = 0;

struct Icon {
    Window window;
    QPoint centre;
    bool alive;
};

}  // namespace

struct XEmbedTray::State {
    Display* display = nullptr;
    Window strip = 0;
    Atom opcode = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<Icon> icons;

    void Dock(Window icon) {
        std::lock_guard lock(mutex);
        const int x = kIconGap + static_cast<int>(icons.size()) * (kIconSize + kIconGap);
        XSelectInput(display, icon, StructureNotifyMask);
        XReparentWindow(display, icon, strip, x, kIconGap);
        XResizeWindow(display, icon, kIconSize, kIconSize);
        XMapRaised(display, icon);
        XSync(display, False);
        icons.push_back(
            {icon, QPoint(kStripX + x + kIconSize / 2, kIconGap + kIconSize / 2), true});
    }

    void Forget(Window icon) {
        std::lock_guard lock(mutex);
        for (Icon& i : icons) {
            if (i.window == icon) {
                i.alive = false;
            }
        }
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
                } else if (event.type == DestroyNotify) {
                    Forget(event.xdestroywindow.window);
                } else if (event.type == ReparentNotify && event.xreparent.parent != strip) {
                    Forget(event.xreparent.window);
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
    if (state_->display != nullptr) {
        XCloseDisplay(state_->display);
    }
}

bool XEmbedTray::Start() {
    State& s = *state_;
    s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr) {
        return false;
    }
    const Window root = DefaultRootWindow(s.display);
    s.strip = XCreateSimpleWindow(s.display, root, kStripX, 0, kStripWidth,
                                  kIconSize + 2 * kIconGap, 0, 0, 0xFFFFFF);
    XMapWindow(s.display, s.strip);
    const Atom selection = XInternAtom(s.display, "_NET_SYSTEM_TRAY_S0", False);
    s.opcode = XInternAtom(s.display, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner(s.display, selection, s.strip, CurrentTime);
    if (XGetSelectionOwner(s.display, selection) != s.strip) {
        return false;
    }
    // Clients that are already running learn of the new tray from this.
    XEvent manager;
    std::memset(&manager, 0, sizeof manager);
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(s.display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection);
    manager.xclient.data.l[2] = static_cast<long>(s.strip);
    XSendEvent(s.display, root, False, StructureNotifyMask, &manager);
    XSync(s.display, False);
    s.thread = std::thread([&s] { s.Run(); });
    return true;
}

std::optional<QPoint> XEmbedTray::IconCentre() const {
    std::lock_guard lock(state_->mutex);
    for (auto it = state_->icons.rbegin(); it != state_->icons.rend(); ++it) {
        if (it->alive) {
            return it->centre;
        }
    }
    return std::nullopt;
}

}  // namespace bdtest
