// Process list and ending, in place of the Toolhelp snapshot and
// TerminateProcess: /proc, this user's processes only, never the caller.
// Processes are held by pidfd while they are signalled, so a reused process id
// is never hit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bd::sys {

struct ProcessFilter {
    // File name of the executable, compared exactly.
    std::string executableName;
    // When not empty: only executables that lie in this folder ('/' at the end
    // or not). An executable replaced since it started still counts.
    std::string folder;
};

// Processes of this user, other than the caller, that run a matching executable.
std::vector<pid_t> FindProcesses(const ProcessFilter& filter);

// Asks every matching process to end (SIGTERM), waits up to `grace` for them,
// then kills what is left (SIGKILL) and waits up to `grace` again. Returns the
// number of processes that were running and are gone now.
int EndProcesses(const ProcessFilter& filter, std::chrono::milliseconds grace);

// Waits until no matching process is left; false when some still run after `timeout`.
bool WaitForProcessesToEnd(const ProcessFilter& filter, std::chrono::milliseconds timeout);

}  // namespace bd::sys
