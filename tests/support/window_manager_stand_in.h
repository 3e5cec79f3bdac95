// What a window manager does with the requests a program sends it, on a
// private X server that runs none: the _NET_WM_STATE changes asked for a
// mapped window and the iconify request (WM_CHANGE_STATE) are carried out,
// and a test can bring an iconified window back as a taskbar's click does.
// It neither reparents, decorates nor places windows, and announces no EWMH
// support, so the programs still give the keyboard focus themselves.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct _XDisplay;

namespace bdtest {

class WindowManagerStandIn {
public:
    // On the display ":N"; ok() is false when it cannot be reached.
    explicit WindowManagerStandIn(const std::string& display);
    ~WindowManagerStandIn();
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    bool ok() const { return thread_.joinable(); }
    // True once the window has been iconified at its client's request.
    bool WaitForIconic(unsigned long window, std::chrono::milliseconds timeout);
    // A taskbar's click on the iconified window: mapped again in the normal
    // state, with the keyboard focus.
    void Restore(unsigned long window);
    // Returns once every request the server had passed on by now is carried
    // out (a request of a program that has since done something the test
    // saw, as taking the keyboard focus, among them).
    void Sync();

private:
    void Run();
    void ChangeNetWmState(unsigned long window, long action, unsigned long first,
                          unsigned long second);
    void Iconify(unsigned long window);

    std::string name_;
    _XDisplay* display_ = nullptr;
    int stopPipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<unsigned long> iconic_;
    long syncsSent_ = 0;
    long syncsSeen_ = 0;
    std::thread thread_;
};

}  // namespace bdtest
