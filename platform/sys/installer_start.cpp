#include "platform/sys/installer_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/sys/child_reaper.h"
#include "platform/sys/debug_output.h"

extern char** environ;

namespace bd::sys {

bool StartInstaller(const std::string& path) {
    if (chmod(path.c_str(), 0700) != 0) {
        DebugPrintf("StartInstaller() | cannot make %s executable: errno %d\r\n", path.c_str(),
                    errno);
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
    // Our sockets and files are none of the installer's business.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // glibc's posix_spawn waits for the child's exec and returns its error, so
    // a result of 0 means the installer itself runs, not just a forked child.
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error != 0) {
        DebugPrintf("StartInstaller() | cannot start %s: errno %d\r\n", path.c_str(), error);
        return false;
    }
    // Reap it whenever it ends, so it never lingers as a zombie while we run.
    ReapWhenEnded(pid);
    return true;
}

}  // namespace bd::sys
