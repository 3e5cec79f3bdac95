#include "platform/sys/installer_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/sys/child_reaper.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/unique_fd.h"

extern char** environ;

namespace bd::sys {
namespace {

// The package's descriptor in the installer. It stays open there, not
// close-on-exec: a script's interpreter opens the script by this path.
constexpr int kPayloadFd = 3;
constexpr char kPayloadPath[] = "/proc/self/fd/3";

}  // namespace

bool StartInstaller(int payloadFd, const std::string& name) {
    // A copy above the one the installer gets, so that dup2 always has two
    // different descriptors to work with.
    UniqueFd spare(fcntl(payloadFd, F_DUPFD_CLOEXEC, kPayloadFd + 1));
    if (!spare.ok()) {
        DebugPrintf("StartInstaller() | no descriptor for %s: errno %d\r\n", name.c_str(), errno);
        return false;
    }
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawn_file_actions_adddup2(&actions, spare.get(), kPayloadFd);
    // Our sockets and files are none of the installer's business.
    posix_spawn_file_actions_addclosefrom_np(&actions, kPayloadFd + 1);
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    pid_t pid = 0;
    // glibc's posix_spawn waits for the child's exec and returns its error, so
    // a result of 0 means the installer itself runs, not just a forked child.
    const int error = posix_spawn(&pid, kPayloadPath, &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error != 0) {
        DebugPrintf("StartInstaller() | cannot start %s: errno %d\r\n", name.c_str(), error);
        return false;
    }
    // Reap it whenever it ends, so it never lingers as a zombie while we run.
    ReapWhenEnded(pid);
    return true;
}

}  // namespace bd::sys
