// Starts a verified installer package: the file itself, detached in a session
// of its own, with no shell and no desktop file handler choosing what runs.
#pragma once

#include <string>

namespace bd::sys {

// argv[0] is the full path; no further arguments. True once the installer
// runs; false when it cannot start: it cannot be made executable, or exec
// fails (a missing interpreter, a format the system cannot run).
bool StartInstaller(const std::string& path);

}  // namespace bd::sys
