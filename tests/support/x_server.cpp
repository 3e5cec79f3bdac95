/*
 * Starts child processes with fork and exec, and ends them with SIGTERM and a wait. XServer::Start
 * gives Xvfb the write end of a pipe and builds the display name from the digits that come back;
 * Compositor::Start then runs xcompmgr with that name in DISPLAY. A pid of -1 means no child, so
 * ending twice does no harm.
 */
#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace bdtest {

namespace {

// Runs the program with the arguments; `keepFd` stays open in the child.
pid_t Spawn(const std::vector<std::string>& args, int keepFd, const std::string& display) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    // Quiet: the servers talk on stderr about fonts and extensions.
    if (int null = open("/dev/null", O_WRONLY); null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    // Without this the child would keep the parent's descriptors, among them the read end of the
    // pipe.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec failed; _exit leaves the parent's exit handlers and buffered output
    // alone.
    _exit(127);
}

void End(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace

XServer::~XServer() {
    End(pid_);
}

bool XServer::Start(QSize screen) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string size =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-dpi", "96",
                  "-nolisten", "tcp", "-noreset"},
                 fds[1], {});
    // With this copy closed, a server that dies closes the last write end: the read then returns 0
    // at once, not after the 30 second wait.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty() || pid_ <= 0) {
        End(pid_);
        return false;
    }
    display_ = ":" + number;
    return true;
}

bool Compositor::Start(const std::string& display) {
    if (pid_ > 0) {
        return true;
    }
    pid_ = Spawn({"xcompmgr"}, -1, display);
    return pid_ > 0;
}

void Compositor::Stop() {
    End(pid_);
}

}  // namespace bdtest
