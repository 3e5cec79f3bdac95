// Program folder: where the programs keep every file "beside the executable".
// It is the executable's folder, or BRIGHTDESK_HOME when that is set, so the
// programs install as one writable folder.
#pragma once

#include <string>

namespace bd::sys {

// The program folder as an absolute path ending in '/'. Computed once, on first
// use; thread-safe.
std::string ProgramFolder();

// Replaces the program folder (tests and tools; main() never needs it).
void SetProgramFolder(const std::string& folder);

// Absolute path of the running executable ("/proc/self/exe").
std::string ExecutablePath();

// The folder of the executable itself, ending in '/': where the programs load
// their own code from, whatever the program folder is.
std::string ExecutableFolder();

}  // namespace bd::sys
