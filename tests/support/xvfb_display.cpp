/*
 * Spawns Xvfb and turns the number it writes to a pipe into a display name. Start blocks until
 * that line is complete or the pipe closes, with no time limit of its own. The destructor ends and
 * reaps the server, also after a Start that got no number.
 */
#include "tests/support/xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace bdtest {

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool XvfbDisplay::Start() {
    // Plain pipe(): the server inherits the write end under the same number, which close-on-exec
    // would prevent.
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    // The server writes its display number to the pipe once it listens, and
    // ends by itself when its last client has gone (a crashed suite's too).
    std::vector<std::string> args = {"Xvfb",    "-displayfd", std::to_string(fds[1]),
                                     "-screen", "0",          "1024x768x24",
                                     "-dpi",    "96",         "-nolisten",
                                     "tcp",     "-terminate"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or the read below would never see the end of the pipe if the
    // server dies.
    close(fds[1]);
    if (spawned != 0) {
        // posix_spawnp leaves the pid unspecified on failure; the destructor must not signal it.
        pid_ = -1;
        close(fds[0]);
        return false;
    }
    std::string number;
    char c = 0;
    while (true) {
        const ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || c == '\n') {
            break;
        }
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        return false;
    }
    name_ = ":" + number;
    return true;
}

}  // namespace bdtest
