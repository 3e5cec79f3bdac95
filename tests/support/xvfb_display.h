// A private X server for one test process: Xvfb on a display number it picks
// itself (-displayfd), so that parallel suites never meet, 1024 x 768 at
// 96 DPI, ended with the object.
#pragma once

#include <sys/types.h>

#include <string>

namespace bdtest {

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server and waits until it takes connections.
    bool Start();
    // ":<number>", the value for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace bdtest
