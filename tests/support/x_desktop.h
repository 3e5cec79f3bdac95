// A private X desktop for tests that drive our real programs' windows as a
// user would: Xvfb on a display it picks itself, and a peer on it that finds
// windows by their title, reads the text they show and types into them.
// Suites built with MAIN desktop run their own QApplication on that display.
#pragma once

#include <sys/types.h>

#include <QString>
#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;

namespace bdtest {

// Xvfb on a free display (-displayfd): 1280x800, 24 bits, 96 DPI, no TCP.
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

    // A mapped top-level dialog titled `title` (a message box); 0 when none
    // comes within `timeout`. Window ids are reused: wait until an answered
    // box is gone before looking for the next.
    XWindowId WaitForDialog(const std::string& title, std::chrono::milliseconds timeout);
    // Whether the window comes to show `text`, on one line and drawn as this
    // desktop draws a label's text.
    bool WaitForText(XWindowId window, const QString& text, std::chrono::milliseconds timeout);
    // Gives the window the keyboard focus and types one key (an X keysym).
    void PressKey(XWindowId window, unsigned long keysym);
    // True once the window is gone or hidden.
    bool WaitUntilGone(XWindowId window, std::chrono::milliseconds timeout);
    // The next box titled `title`: checks that it shows `text`, answers it
    // with `key` and waits until it has gone. Empty when all went so, else
    // what did not.
    std::string AnswerBox(const std::string& title, const QString& text, unsigned long key,
                          std::chrono::milliseconds timeout);

private:
    std::string Title(XWindowId window) const;
    bool IsDialog(XWindowId window) const;
    bool IsShown(XWindowId window) const;

    _XDisplay* display_ = nullptr;
};

}  // namespace bdtest
