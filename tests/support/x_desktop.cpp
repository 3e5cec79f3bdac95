/*
 * Runs a private X server and a compositor as child processes, and lets a test act as the user in
 * front of them. XPeer opens its own connection to the display named by SetTestDisplay, so that
 * name must be set before an XPeer is made or the compositor started. Tests typically find a
 * window by polling the root's children, check its text by comparing pixels, then send input
 * through XTest. The waits share one polling helper, and the input calls end with XSync so the
 * server has handled them on return.
 */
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
#include <cstring>
#include <thread>

#include "tests/support/x_properties.h"

// Xlib after Qt: its macros (None, Bool, Status) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

extern char** environ;

namespace bdtest {
namespace {

using namespace std::chrono_literals;

std::string g_testDisplay;

// A window that goes while we look at it is no failure of the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
    // Returning is enough: the failed call reports through its own result, while Xlib's default
    // handler would end the process.
    return 0;
}

// A property of 32-bit items (atoms, cardinals), at most `max` of them; empty
// when the window has none of that type.
std::vector<unsigned long> LongsOf(Display* display, Window window, const char* property, Atom type,
                                   long max) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, max, False,
                           type, &actualType, &format, &count, &rest, &data) == Success &&
        data != nullptr) {
        // On a type mismatch the server reports the actual type but no items, so the type is
        // checked before the data is used.
        if (actualType == type && format == 32) {
            // Format 32 items arrive as longs, which take 8 bytes each on 64-bit Linux; reading
            // them as 32-bit integers would split the values.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

// Checks at once and then about every 50 ms, so even a zero timeout gets one try. With 120 ms and
// an instant check, it tries at roughly 0, 50, 100 and 150 ms, then gives up.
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
    // The corner pixel stands for the background, as the label's text is expected to leave it
    // free.
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                // Uniting single pixels grows the rectangle to the bounding box of the ink.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // Text that draws nothing gives a null image, which WaitForText turns down; an empty pattern
    // would match anywhere.
    return ink.isEmpty() ? QImage() : image.copy(ink);
}

// Compares channel by channel: 200 against 224 still matches, 200 against 225 does not.
bool Near(QRgb a, QRgb b) {
    constexpr int kTolerance = 24;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// Waits for the child after the signal so that no zombie stays, and resets the pid so that a
// second call does nothing.
void End(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// Tries the ink at each position where it fits whole and drops a position at its first differing
// pixel. In a shot 100 wide, ink 30 wide is tried at left 0 to 70. Ink larger than the shot is
// never found. Both images must be Format_RGB32, because the rows are read as QRgb.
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
    // Close-on-exec keeps the original pipe ends out of the server; the copy made as descriptor 3
    // does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // Xvfb writes its number there
    // Its notes on the displays it found taken are no test output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // It ends by itself with its last client, so that a suite that crashes
    // leaves no server behind.
    const char* argv[] = {"Xvfb", "-displayfd", "3",         "-screen", "0",          "1280x800x24",
                          "-dpi", "96",         "-nolisten", "tcp",     "-terminate", nullptr};
    const int error =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end closed, the read below meets end of file if the server exits
    // without writing a number.
    close(fds[1]);
    if (error != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    std::string number;
    char c = 0;
    // Blocks until the server has picked a display and written its number, so no separate wait for
    // its start is needed.
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(fds[0]);
    // Digits "7" become ":7"; without any, display_ keeps its initial value.
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

PrivateXServer::~PrivateXServer() {
    End(pid_);
}

// Starting twice keeps the running child. True says that the process was spawned, not that it
// composites yet; CompositorRunning() tells that.
bool Compositor::Start() {
    if (pid_ > 0) {
        return true;
    }
    // env holds a pointer into this string, so it has to live until the spawn is done.
    std::string display = "DISPLAY=" + g_testDisplay;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // Drops the inherited entry, so the child finds only the test's display. The eighth
        // character is the '=', which keeps variables whose names merely start with DISPLAY.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(display.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"xcompmgr", nullptr};
    const int error =
        posix_spawnp(&pid_, "xcompmgr", &actions, nullptr, const_cast<char**>(argv), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        pid_ = -1;
    }
    return pid_ > 0;
}

void Compositor::Stop() {
    End(pid_);
}

const std::string& TestDisplay() {
    return g_testDisplay;
}

void SetTestDisplay(const std::string& display) {
    g_testDisplay = display;
}

XPeer::XPeer() {
    XSetErrorHandler(IgnoreXErrors);
    // Stays null when the display cannot be opened; the window searches and input calls check for
    // that.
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
    // The length is in 32-bit units, so up to 16384 bytes of title are read.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 4096,
                           False, XInternAtom(display_, "UTF8_STRING", False), &type, &format,
                           &count, &rest, &data) == Success &&
        data != nullptr) {
        // For UTF8_STRING the items are bytes, so count is the length of the text.
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

bool XPeer::IsDialog(XWindowId window) const {
    const Atom wanted = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const std::vector<unsigned long> types =
        LongsOf(display_, window, "_NET_WM_WINDOW_TYPE", XA_ATOM, 16);
    // The property may list several types in order of preference; the dialog type counts at any
    // place.
    return std::find(types.begin(), types.end(), wanted) != types.end();
}

// Viewable means that the window and its ancestors are mapped. A window that no longer exists
// makes the query fail and counts as not shown.
bool XPeer::IsShown(XWindowId window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

XWindowId XPeer::WaitForDialog(const std::string& title, std::chrono::milliseconds timeout) {
    return WaitForTopLevel(timeout, [&](XWindowId w) { return IsDialog(w) && Title(w) == title; });
}

XWindowId XPeer::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    return WaitForTopLevel(timeout, [&](XWindowId w) { return Title(w) == title; });
}

XWindowId XPeer::WaitForWindowOf(pid_t pid, const std::function<bool(XWindowId)>& wanted,
                                 std::chrono::milliseconds timeout) {
    return WaitForTopLevel(timeout, [&](XWindowId w) {
        // A window without the property gives an empty list and is passed over, before the
        // caller's own test is asked.
        const std::vector<unsigned long> owner =
            LongsOf(display_, w, "_NET_WM_PID", XA_CARDINAL, 1);
        return owner.size() == 1 && static_cast<pid_t>(owner[0]) == pid && wanted(w);
    });
}

// Looks only at direct children of the root, which suits a server where no window manager puts
// frames around windows. Hidden windows are skipped, and 0 means that none matched in time.
template <typename Wanted>
XWindowId XPeer::WaitForTopLevel(std::chrono::milliseconds timeout, Wanted wanted) {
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
            // A failed query is just tried again at the next poll.
            return false;
        }
        // The children come in stacking order from the bottom, so among several matches the lowest
        // one wins.
        for (unsigned i = 0; i < count && found == 0; ++i) {
            const XWindowId w = children[i];
            if (IsShown(w) && wanted(w)) {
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
    // The pattern is drawn with this process's own font and style, so it matches only when the
    // program under test renders its text the same way.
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

// XTest keys go to whichever window has the focus, so the focus is set first on the same
// connection, which keeps the two in order.
void XPeer::PressKey(XWindowId window, unsigned long keysym) {
    if (display_ == nullptr) {
        return;
    }
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    FakeKey(keysym);
    XSync(display_, False);
}

void XPeer::FakeKey(unsigned long keysym) {
    // XTest takes the keycode of a physical key, so the keysym is looked up in the server's
    // current keyboard map.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
}

void XPeer::Type(XWindowId window, const std::string& text) {
    if (display_ == nullptr) {
        return;
    }
    // The focus once: each change would be a focus out and in for the window.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    for (const char c : text) {
        const char name[2] = {c, 0};
        // A letter or digit is the name of its own keysym; a newline has no such name and is sent
        // as Return.
        FakeKey(c == '\n' ? kKeyReturn : XStringToKeysym(name));
    }
    XSync(display_, False);
}

// Leaves the key held until KeyUp, and sends it to whatever has the focus: unlike PressKey, it
// does not set it.
void XPeer::KeyDown(unsigned long keysym) {
    if (display_ != nullptr) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
        XSync(display_, False);
    }
}

void XPeer::KeyUp(unsigned long keysym) {
    if (display_ != nullptr) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
        XSync(display_, False);
    }
}

// Changes the server's setting for the whole keyboard, so it stays in force after this connection
// is closed.
void XPeer::SetAutoRepeat(bool on) {
    if (display_ != nullptr) {
        XKeyboardControl control{};
        control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
        XChangeKeyboardControl(display_, KBAutoRepeatMode, &control);
        XSync(display_, False);
    }
}

// Sends the message a window manager sends for a click on the close button. The program decides
// what to do with it, so true means only that the event was sent; WaitUntilGone tells whether the
// window went.
bool XPeer::AskToClose(XWindowId window) {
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
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
    XSync(display_, False);
    return sent;
}

bool XPeer::WaitUntilGone(XWindowId window, std::chrono::milliseconds timeout) {
    // A window that was only unmapped counts as gone, just like a destroyed one.
    return display_ != nullptr && Poll(timeout, [&] { return !IsShown(window); });
}

// Returns an empty string on success, else the step that failed. Each of the three waits gets the
// full timeout, so a call may take about three times as long.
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

QImage XPeer::Screen(const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    // The fill remains when no shot can be taken, so a failure shows up as magenta and not as a
    // plausible screen colour.
    image.fill(Qt::magenta);
    if (display_ == nullptr) {
        return image;
    }
    XImage* shot = XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(),
                             static_cast<unsigned>(area.width()),
                             static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    // The server refuses an area that reaches beyond the root window, which ends up here as well.
    if (shot == nullptr) {
        return image;
    }
    // 24-bit TrueColor: the pixel values are 0xRRGGBB.
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // Format_RGB32 wants the top byte set: 0x336699 is stored as 0xFF336699.
            image.setPixel(x, y, 0xFF000000u | (XGetPixel(shot, x, y) & 0xFFFFFFu));
        }
    }
    XDestroyImage(shot);
    return image;
}

// Fetches a shot of one pixel for each call; for many points, one Screen() over the area saves
// round trips.
QRgb XPeer::Pixel(QPoint at) {
    return Screen(QRect(at, QSize(1, 1))).pixel(0, 0);
}

void XPeer::MoveTo(QPoint at) {
    if (display_ != nullptr) {
        // Screen -1 means the one the pointer is on, and the coordinates are relative to its root
        // window.
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
        XSync(display_, False);
    }
}

void XPeer::Press(int button) {
    if (display_ != nullptr) {
        XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
        XSync(display_, False);
    }
}

void XPeer::Release(int button) {
    if (display_ != nullptr) {
        XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
        XSync(display_, False);
    }
}

void XPeer::Click(QPoint at, int button) {
    MoveTo(at);
    Press(button);
    Release(button);
}

// Moves in steps, so the program sees a series of motions with the button down and not a single
// jump. From x 0 to 100 the pointer stops at 10, 20 and so on; the last step lands exactly on the
// target before the release.
void XPeer::Drag(QPoint from, QPoint to) {
    MoveTo(from);
    Press();
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        MoveTo(from + (to - from) * i / kSteps);
    }
    Release();
}

QRect XPeer::Geometry(XWindowId window) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    Window child = 0;
    // The order matters: the first query yields the root that the second needs. The second also
    // overwrites x and y, which were relative to the parent, with the position on the screen.
    if (display_ == nullptr ||
        XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth) == 0 ||
        XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child) == 0) {
        return {};
    }
    return QRect(x, y, static_cast<int>(width), static_cast<int>(height));
}

// A window without a shape of its own gives one rectangle covering all of it; an empty result
// means that the query failed or the shape is empty.
std::vector<QRect> XPeer::BoundingShape(XWindowId window) {
    std::vector<QRect> rects;
    if (display_ == nullptr) {
        return rects;
    }
    int count = 0;
    int ordering = 0;
    XRectangle* shape = XShapeGetRectangles(display_, window, ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i) {
        rects.emplace_back(shape[i].x, shape[i].y, shape[i].width, shape[i].height);
    }
    if (shape != nullptr) {
        XFree(shape);
    }
    return rects;
}

XWindowId XPeer::TransientFor(XWindowId window) {
    Window owner = 0;
    // 0 stands both for a window without an owner and for a failed query.
    if (display_ == nullptr || XGetTransientForHint(display_, window, &owner) == 0) {
        return 0;
    }
    return owner;
}

std::vector<std::string> XPeer::NetWmState(XWindowId window) {
    return ReadNetWmState(display_, window);
}

// By convention, a compositing manager owns this selection for screen 0 while it runs, so an owner
// shows that one is active, whoever started it.
bool XPeer::CompositorRunning() {
    return display_ != nullptr &&
           XGetSelectionOwner(display_, XInternAtom(display_, "_NET_WM_CM_S0", False)) != None;
}

}  // namespace bdtest
