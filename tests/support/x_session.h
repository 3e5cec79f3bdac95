// A private X server (Xvfb) for one test, and real input to it through the
// XTest extension: the pointer moves and clicks, keys go down and up, and a
// window is asked to close the way a window manager asks (WM_DELETE_WINDOW).
// There is no window manager: the positions are those the program chose.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

struct _XDisplay;

namespace bdtest {

class XSession {
public:
    using Window = unsigned long;

    // Starts the server (1280x1024, 24 bits, 96 dpi); ok() says whether it runs.
    XSession();
    // Ends the server it started.
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ok() const { return display_ != nullptr; }
    // The DISPLAY value of the server, such as ":3".
    const std::string& name() const { return name_; }

    // The viewable top-level window with this title (UTF-8); 0 when none
    // came within the time.
    Window WaitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    // A left click at a point of the window (window coordinates).
    bool Click(Window window, int x, int y);
    // Gives the window the keyboard and types the text: letters and digits,
    // '\n' for Return.
    bool Type(Window window, const std::string& text);
    // The window manager's close: WM_DELETE_WINDOW through WM_PROTOCOLS.
    bool AskToClose(Window window);

private:
    bool Key(unsigned long keysym);

    pid_t server_ = -1;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

}  // namespace bdtest
