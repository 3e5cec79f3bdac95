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
#include <utility>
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

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The ways a desktop set to 200 % reaches the programs: the server's Xft.dpi,
// BRIGHTDESK_DPI, or both. The first is the reference the others must draw as.
struct DpiSource {
    const char* name;
    const char* resources;    // for XSession::SetResources
    const char* environment;  // added to the program's environment; nullptr: none
};
inline constexpr DpiSource kDpi192Sources[] = {
    {"BRIGHTDESK_DPI=192", "", "BRIGHTDESK_DPI=192"},
    {"Xft.dpi 192", "Xft.dpi:\t192\n", nullptr},
    {"both", "Xft.dpi:\t192\n", "BRIGHTDESK_DPI=192"},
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
    // the time right after the server has taken the last release. One key
    // twice in a row reads as the key held down (X11's auto-repeat).
    Clock::time_point Type(const std::string& text);
    // Presses and releases one key by its keysym name ("Return", "Escape").
    void Press(const std::string& keysym);
    // Moves the pointer to a screen point and clicks the first button there.
    void Click(int x, int y);
    // What the screen shows at a point, as 0xRRGGBB.
    unsigned long Pixel(int x, int y);
    // The viewable top-level windows, bottom to top.
    std::vector<unsigned long> Stacking();
    std::string Title(unsigned long window);
    // WM_NAME as the window has it (Latin-1 or compound text, unconverted).
    std::string WmName(unsigned long window);
    // What the screen shows in a rectangle, row by row, as 0xRRGGBB.
    std::vector<unsigned long> Area(int x, int y, int width, int height);
    // The root window's RESOURCE_MANAGER, as a desktop's xrdb sets it
    // ("Xft.dpi:\t192\n"); programs started afterwards read it.
    void SetResources(const std::string& resources);
    // The names of the atoms in _NET_WM_STATE.
    std::vector<std::string> NetWmState(unsigned long window);
    // WM_TRANSIENT_FOR (0 when not set).
    unsigned long TransientFor(unsigned long window);
    // The sizes (width x height) of the images in _NET_WM_ICON.
    std::vector<std::pair<int, int>> IconSizes(unsigned long window);
    // The window that has the keyboard focus (the root window's id when none
    // of the clients has it).
    unsigned long FocusWindow();
    // Where the window is on the screen, as the server has it.
    WindowPlace Place(unsigned long window);
    // Whether the window is mapped and viewable.
    bool Viewable(unsigned long window);

private:
    std::optional<pid_t> WindowPid(unsigned long window);

    std::unique_ptr<ChildProcess> server_;
    _XDisplay* display_ = nullptr;
    std::string name_;
    unsigned long pidAtom_ = 0;
};

}  // namespace bdtest
