// Debug output, in place of the debugger output of Windows.
// The system's diagnostic lines ("Func() | text\r\n") go to one sink: stderr by
// default, or whatever a test installs. Nothing reaches the sink unless the
// debug switch is on. Callers never hand it a password, a connect code or a
// cookie value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bd::sys {

using DebugSink = std::function<void(std::string_view line)>;

void SetDebugOutputEnabled(bool enabled);
bool DebugOutputEnabled();

// Installs a sink (an empty function restores stderr); returns the previous one.
DebugSink SetDebugSink(DebugSink sink);

// Writes one diagnostic text as given.
void DebugOutput(std::string_view text);

// printf-style form: outside text goes in as a "%s" argument, never as the format.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bd::sys
