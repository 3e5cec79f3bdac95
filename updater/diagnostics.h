// The updater's diagnostic lines, each cut to 1023 bytes, to the debug output.
#pragma once

#include <string_view>

namespace bd::updater {

void UpdaterDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void UpdaterDebugText(std::string_view text);

}  // namespace bd::updater
