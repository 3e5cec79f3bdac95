// The updater's version comparison. It differs on purpose from the main
// program's: a missing part counts as 0, and parts after the fourth are not
// looked at.
#pragma once

#include <string>

namespace bd::updater {

// Server text against installed text: 1 when the server's is newer, -1 when
// older, 0 when equal. An empty installed text gives 1. Each part is the text
// up to the next "." (its first 19 characters count); its value is its leading
// decimal digits (0 when it starts with none), compared as a number of any size.
int CompareVersions(const std::u16string& server, const std::u16string& installed);

}  // namespace bd::updater
