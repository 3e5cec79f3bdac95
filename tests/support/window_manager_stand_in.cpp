/*
 * Plays the window manager on one X display from a background thread, which reads client messages
 * sent to the root window and carries out state changes and iconify requests. The thread alone
 * uses display_ once it runs; Restore and Sync, called from the test, open short connections of
 * their own. The mutex guards the iconic set and the sync numbers, and the condition variable
 * wakes waiting callers when the thread changes either.
 */
#include "tests/support/window_manager_stand_in.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace bdtest {

namespace {

constexpr const char* kSyncAtom = "_BD_WINDOW_MANAGER_STAND_IN_SYNC";

// Xlib's default handler would end the process on such an error.
int IgnoreErrors(Display*, XErrorEvent*) {
    // A window may go before its request is carried out.
    return 0;
}

std::vector<Atom> NetWmState(Display* display, Window window) {
    std::vector<Atom> atoms;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 64 atoms are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands out format 32 items as longs, whatever their size on the wire, which is why
        // the data can be read as Atom.
        const auto* values = reinterpret_cast<const Atom*>(data);
        atoms.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return atoms;
}

void SetNetWmState(Display* display, Window window, const std::vector<Atom>& atoms) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

void SetWmState(Display* display, Window window, long state) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    // WM_STATE holds two items: the state and the icon window, of which there is none here.
    const long value[2] = {state, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
}

}  // namespace

WindowManagerStandIn::WindowManagerStandIn(const std::string& display) : name_(display) {
    display_ = XOpenDisplay(display.c_str());
    // On either failure no thread starts, so ok() stays false; the destructor still releases
    // whatever was opened.
    if (display_ == nullptr || pipe(stopPipe_) != 0) {
        return;
    }
    // The handler applies to the whole process, not just this connection.
    XSetErrorHandler(IgnoreErrors);
    // The requests go to the root window for whoever manages it; Qt sends them
    // to the clients that watch its structure, or redirect its children's.
    XSelectInput(display_, DefaultRootWindow(display_),
                 StructureNotifyMask | SubstructureNotifyMask);
    // Makes sure the server has the event selection before the constructor returns, so a request
    // sent right afterwards is not missed.
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
}

WindowManagerStandIn::~WindowManagerStandIn() {
    if (thread_.joinable()) {
        // The byte makes the pipe readable and wakes poll(). The join must come before the pipe
        // and the display are closed, as the thread uses both.
        const char stop = 1;
        (void)!write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : stopPipe_) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void WindowManagerStandIn::Run() {
    const Atom netWmState = XInternAtom(display_, "_NET_WM_STATE", False);
    const Atom changeState = XInternAtom(display_, "WM_CHANGE_STATE", False);
    const Atom sync = XInternAtom(display_, kSyncAtom, False);
    while (true) {
        // Drains Xlib's own queue before sleeping: events already read from the socket would not
        // make poll() return.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != ClientMessage) {
                continue;
            }
            const XClientMessageEvent& message = event.xclient;
            if (message.message_type == netWmState) {
                ChangeNetWmState(message.window, message.data.l[0],
                                 static_cast<unsigned long>(message.data.l[1]),
                                 static_cast<unsigned long>(message.data.l[2]));
            } else if (message.message_type == changeState && message.data.l[0] == IconicState) {
                Iconify(message.window);
            } else if (message.message_type == sync) {
                {
                    std::lock_guard lock(mutex_);
                    // Publishes the number only after the messages queued before it were handled,
                    // which is what Sync() waits for.
                    syncsSeen_ = message.data.l[0];
                }
                changed_.notify_all();
            }
        }
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // Sleeps without a timeout until the X connection or the stop pipe has something.
        poll(fds, 2, -1);
        if (fds[1].revents != 0) {
            return;
        }
    }
}

// Applies one request to up to two atoms and writes the whole list back. With a list of {A}, a
// toggle naming A and B removes A, adds B and leaves {B}.
void WindowManagerStandIn::ChangeNetWmState(unsigned long window, long action, unsigned long first,
                                            unsigned long second) {
    std::vector<Atom> atoms = NetWmState(display_, window);
    for (const Atom atom : {first, second}) {
        // A request that names just one state leaves the other slot at None.
        if (atom == None) {
            continue;
        }
        const auto at = std::find(atoms.begin(), atoms.end(), atom);
        const bool has = at != atoms.end();
        // 0 removes, 1 adds, 2 toggles.
        if (has && (action == 0 || action == 2)) {
            atoms.erase(at);
        } else if (!has && (action == 1 || action == 2)) {
            atoms.push_back(atom);
        }
    }
    SetNetWmState(display_, window, atoms);
    // The thread may sleep in poll() next, so the change is pushed out now.
    XFlush(display_);
}

void WindowManagerStandIn::Iconify(unsigned long window) {
    XUnmapWindow(display_, window);
    SetWmState(display_, window, IconicState);
    std::vector<Atom> atoms = NetWmState(display_, window);
    atoms.push_back(XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False));
    SetNetWmState(display_, window, atoms);
    // The server has processed the unmap and both properties before the window is announced as
    // iconic, so a woken test sees the finished state.
    XSync(display_, False);
    {
        std::lock_guard lock(mutex_);
        iconic_.insert(window);
    }
    changed_.notify_all();
}

bool WindowManagerStandIn::WaitForIconic(unsigned long window, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked first, so a window iconified before the call returns at once; a
    // timeout gives false.
    return changed_.wait_for(lock, timeout, [&] { return iconic_.count(window) != 0; });
}

void WindowManagerStandIn::Restore(unsigned long window) {
    {
        std::lock_guard lock(mutex_);
        // Forgets the earlier iconify first, so that a later WaitForIconic waits for a new one.
        iconic_.erase(window);
    }
    // A connection of its own: the one above belongs to the thread.
    Display* display = XOpenDisplay(name_.c_str());
    if (display == nullptr) {
        return;
    }
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    std::vector<Atom> atoms = NetWmState(display, window);
    atoms.erase(std::remove(atoms.begin(), atoms.end(), hidden), atoms.end());
    SetNetWmState(display, window, atoms);
    SetWmState(display, window, NormalState);
    XMapRaised(display, window);
    // The window has to be viewable before it can take the focus; otherwise the server answers
    // with an error.
    XSync(display, False);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

// Sends a numbered message through the same root window as the real requests and waits until the
// thread reports that number.
void WindowManagerStandIn::Sync() {
    Display* display = XOpenDisplay(name_.c_str());
    if (display == nullptr) {
        return;
    }
    long number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++syncsSent_;
    }
    // Sent after all the server has delivered so far, it arrives after it.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, kSyncAtom, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = number;
    // The mask matches what the constructor selected on the root window, so the message reaches
    // the thread's connection.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    std::unique_lock lock(mutex_);
    // Comparing with >= lets a later number satisfy an earlier caller too. After 60 seconds the
    // wait ends without a report to the caller.
    changed_.wait_for(lock, std::chrono::seconds(60), [&] { return syncsSeen_ >= number; });
}

}  // namespace bdtest
