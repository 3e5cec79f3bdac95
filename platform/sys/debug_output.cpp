/*
 * Passes diagnostic text to one process-wide sink, or to stderr when no sink is installed; the
 * atomic switch is read first, so with output off nothing is formatted and no lock is taken.
 */
#include "platform/sys/debug_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/sys/text_format.h"

namespace bd::sys {
namespace {

std::atomic<bool> g_enabled{false};
std::mutex g_sinkMutex;
DebugSink g_sink;

}  // namespace

void SetDebugOutputEnabled(bool enabled) {
    g_enabled = enabled;
}

bool DebugOutputEnabled() {
    return g_enabled;
}

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard lock(g_sinkMutex);
    std::swap(g_sink, sink);
    return sink;
}

void DebugOutput(std::string_view text) {
    if (!g_enabled) {
        return;
    }
    // The mutex stays held while the sink runs, so a sink must not call DebugOutput or
    // SetDebugSink itself.
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        g_sink(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

void DebugPrintf(const char* format, ...) {
    if (!g_enabled || format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    DebugOutput(text);
}

}  // namespace bd::sys
