#include "updater/diagnostics.h"

#include <cstdarg>
#include <string>

#include "platform/sys/debug_output.h"
#include "platform/sys/text_format.h"

namespace bd::updater {
namespace {

constexpr size_t kMaxLine = 1023;

}  // namespace

void UpdaterDebugText(std::string_view text) {
    bd::sys::DebugOutput(text.substr(0, kMaxLine));
}

void UpdaterDebug(const char* format, ...) {
    if (!bd::sys::DebugOutputEnabled()) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::string text = bd::sys::FormatV(format, args);
    va_end(args);
    UpdaterDebugText(text);
}

}  // namespace bd::updater
