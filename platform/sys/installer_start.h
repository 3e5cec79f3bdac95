// Starts a verified installer package: the file itself, detached in a session
// of its own, with no shell and no desktop file handler choosing what runs.
#pragma once

#include <string>

namespace bd::sys {

// Starts the package held open at `payloadFd` (ExtractVerifiedPayload): the
// very file that was verified runs, whatever has been put at any path since.
// `name` is its argv[0]; no further arguments. True once the installer runs;
// false when exec fails (a missing interpreter, a format the system cannot
// run, a file without the execute bit).
bool StartInstaller(int payloadFd, const std::string& name);

}  // namespace bd::sys
