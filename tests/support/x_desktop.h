// A private X desktop for tests that drive our real programs' windows as a
// user would: Xvfb on a display it picks itself, a compositing manager a test
// may start on it, and a peer on it that finds windows by their title, reads
// the text and the pixels they show, types, moves and presses the mouse.
// Suites built with MAIN desktop run their own QApplication on that display.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace bdtest {

// Xvfb on a free display (-displayfd): 1280x800, 24 bits, 96 DPI, no TCP;
// it ends when its last client has gone.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string display_;
};

// xcompmgr on the test main's display, from Start until Stop.
class Compositor {
public:
    Compositor() = default;
    ~Compositor() { Stop(); }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    bool Start();
    void Stop();

private:
    pid_t pid_ = -1;
};

// The display of the test main's X server (MAIN desktop).
const std::string& TestDisplay();
void SetTestDisplay(const std::string& display);

using XWindowId = unsigned long;

// X keysyms of the keys the tests type.
inline constexpr unsigned long kKeyReturn = 0xff0d;
inline constexpr unsigned long kKeyEscape = 0xff1b;

class XPeer {
public:
    // On the test main's display.
    XPeer();
    ~XPeer();
    XPeer(const XPeer&) = delete;
    XPeer& operator=(const XPeer&) = delete;
    bool ok() const { return display_ != nullptr; }

    // A mapped top-level dialog titled `title` (a message box); 0 when none
    // comes within `timeout`. Window ids are reused: wait until an answered
    // box is gone before looking for the next.
    XWindowId WaitForDialog(const std::string& title, std::chrono::milliseconds timeout);
    // Whether the window comes to show `text`, on one line and drawn as this
    // desktop draws a label's text.
    bool WaitForText(XWindowId window, const QString& text, std::chrono::milliseconds timeout);
    // A mapped top-level window titled `title`, of any kind; 0 when none
    // comes within `timeout`.
    XWindowId WaitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    // A mapped top-level window of the process `pid` (its _NET_WM_PID) that
    // `wanted` accepts; 0 when none comes within `timeout`.
    XWindowId WaitForWindowOf(pid_t pid, const std::function<bool(XWindowId)>& wanted,
                              std::chrono::milliseconds timeout);
    // Gives the window the keyboard focus and types one key (an X keysym).
    // A release and a press of one key in the same instant read as the key
    // held down (X11's auto-repeat): wait for its release before the next.
    void PressKey(XWindowId window, unsigned long keysym);
    // Types letters and digits, '\n' for Return, into the window (one key
    // twice in a row reads as the key held, as with PressKey).
    void Type(XWindowId window, const std::string& text);
    // The window manager's close of a window (WM_DELETE_WINDOW), as Alt+F4
    // or a title bar's close button asks it.
    bool AskToClose(XWindowId window);
    // One key down or up, for the window that has the keyboard focus.
    void KeyDown(unsigned long keysym);
    void KeyUp(unsigned long keysym);
    // The server's auto-repeat of held keys.
    void SetAutoRepeat(bool on);
    // True once the window is gone or hidden.
    bool WaitUntilGone(XWindowId window, std::chrono::milliseconds timeout);
    // The next box titled `title`: checks that it shows `text`, answers it
    // with `key` and waits until it has gone. Empty when all went so, else
    // what did not.
    std::string AnswerBox(const std::string& title, const QString& text, unsigned long key,
                          std::chrono::milliseconds timeout);

    // What the screen shows (the root window's contents).
    QImage Screen(const QRect& area);
    QRgb Pixel(QPoint at);
    // Real pointer input, as from a mouse; each returns once the server has it.
    // Buttons: 1 left, 3 right.
    void MoveTo(QPoint at);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(QPoint at, int button = 1);
    // Press at `from`, move there in steps, release at `to`.
    void Drag(QPoint from, QPoint to);
    // Where a window is on the screen, as the server has it.
    QRect Geometry(XWindowId window);
    // Where the window shows, as its X bounding shape has it (window
    // coordinates; its whole rectangle when it has no shape).
    std::vector<QRect> BoundingShape(XWindowId window);
    // WM_TRANSIENT_FOR (0 when not set).
    XWindowId TransientFor(XWindowId window);
    // The names of the atoms in _NET_WM_STATE.
    std::vector<std::string> NetWmState(XWindowId window);
    // Whether a client owns _NET_WM_CM_S0, as a compositing manager does.
    bool CompositorRunning();

private:
    std::string Title(XWindowId window) const;
    bool IsDialog(XWindowId window) const;
    bool IsShown(XWindowId window) const;
    // One key down and up, to whichever window has the keyboard.
    void FakeKey(unsigned long keysym);
    // The first shown top-level window that `wanted` accepts.
    template <typename Wanted>
    XWindowId WaitForTopLevel(std::chrono::milliseconds timeout, Wanted wanted);

    _XDisplay* display_ = nullptr;
};

}  // namespace bdtest
