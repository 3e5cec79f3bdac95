// A desktop of the tests' own: an Xvfb on a display number it picks itself
// (-displayfd; other suites run theirs beside it), and a compositing manager
// (xcompmgr) that a test starts and stops on it.
#pragma once

#include <sys/types.h>

#include <QSize>
#include <string>

namespace bdtest {

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server with one screen of the size (24-bit, 96 DPI); false
    // when it does not come up.
    bool Start(QSize screen);
    // ":N", empty before Start.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class Compositor {
public:
    Compositor() = default;
    ~Compositor() { Stop(); }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Starts xcompmgr on the display; false when it cannot be started.
    bool Start(const std::string& display);
    void Stop();
    bool IsStarted() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace bdtest
