// Collects the debug output of one test.
#pragma once

#include <mutex>
#include <string>

#include "platform/sys/debug_output.h"

namespace bdtest {

class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    std::string text() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
    bool wasEnabled_;
    bd::sys::DebugSink previous_;
};

}  // namespace bdtest
