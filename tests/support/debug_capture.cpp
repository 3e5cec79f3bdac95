/*
 * Switches debug output on and gathers its lines under a lock while the object lives, then
 * restores the earlier setting and sink.
 */
#include "tests/support/debug_capture.h"

namespace bdtest {

DebugCapture::DebugCapture() : wasEnabled_(bd::sys::DebugOutputEnabled()) {
    previous_ = bd::sys::SetDebugSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        text_.append(line);
    });
    bd::sys::SetDebugOutputEnabled(true);
}

DebugCapture::~DebugCapture() {
    bd::sys::SetDebugOutputEnabled(wasEnabled_);
    bd::sys::SetDebugSink(previous_);
}

std::string DebugCapture::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

}  // namespace bdtest
