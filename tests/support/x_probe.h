// A private X server (Xvfb, display number chosen by the server) and what a
// test or bench sees and does there: the top-level windows of a process as
// they become viewable, read from the server's own MapNotify events, their
// stacking order, and real key presses through XTest.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process_tree.h"

struct _XDisplay;

namespace bdtest {

using Clock = std::chrono::steady_clock;

struct MappedWindow {
    unsigned long id = 0;
    Clock::time_point at;
    int width = 0;
    int height = 0;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False when Xvfb did not start or cannot be reached.
    bool Start(const std::string& screen = "1600x900x24");
    // ":<n>", for the children's DISPLAY.
    const std::string& display() const { return name_; }

    // Forgets events that came before (call right before starting a program).
    void Drain();
    // The first top-level window of `pid` that is mapped and viewable, at least
    // minSize pixels on each side, not override-redirect; the time is when the
    // bench read its MapNotify.
    std::optional<MappedWindow> WaitForWindow(pid_t pid, std::chrono::milliseconds timeout,
                                              int minSize = 64);
    // Gives the window the keyboard focus, as a window manager would on a click.
    void Focus(unsigned long window);
    // Presses and releases the keys of `text` (digits and letters) with XTest;
    // the time right after the server has taken the last release.
    Clock::time_point Type(const std::string& text);
    // Presses and releases one key by its keysym name ("Return", "Escape").
    void Press(const std::string& keysym);
    // The viewable top-level windows, bottom to top.
    std::vector<unsigned long> Stacking();
    std::string Title(unsigned long window);

private:
    std::optional<pid_t> WindowPid(unsigned long window);

    std::unique_ptr<ChildProcess> server_;
    _XDisplay* display_ = nullptr;
    std::string name_;
    unsigned long pidAtom_ = 0;
};

}  // namespace bdtest
