/*
 * Starts the built program with posix_spawn and collects its end through a pidfd. The constructor
 * leaves the child's id in pid_, or -1 when the spawn failed, and Wait stores the result in
 * exitCode_. The destructor reads both to decide whether a child is left to kill and reap.
 */
#include "tests/shell/app/program_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace bdtest {
namespace {

std::string ProgramPath() {
    return std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk";
}

}  // namespace

ProgramChild::ProgramChild(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extraEnv, const std::string& errorFile) {
    // A sanitizer build of the program reports what the libraries below it
    // keep until its end; our own leaks still count.
    std::vector<std::string> own{
        "LSAN_OPTIONS=suppressions=" + std::string(std::getenv("BD_SOURCE_DIR")) +
        "/tests/support/lsan_suppressions.txt"};
    own.insert(own.end(), extraEnv.begin(), extraEnv.end());
    // Ours replace the test's own values (a DISPLAY of the desktop, say).
    auto ours = [&own](const std::string& entry) {
        // The '=' stays in the name, so DISPLAY= does not match an entry such as DISPLAY_NUMBER=1.
        // An entry without '=' gives an empty name (npos + 1 is 0), which matches everything, so
        // it is dropped.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(own.begin(), own.end(),
                           [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!ours(*e)) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), own.begin(), own.end());
    // envp and argv below only point into the strings of env and store, so neither vector may
    // change before the spawn.
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> store{ProgramPath()};
    store.insert(store.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : store) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (posix_spawn(&pid_, store[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        // posix_spawn leaves the id unspecified on failure; -1 makes Wait and the destructor do
        // nothing.
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ProgramChild::~ProgramChild() {
    if (pid_ > 0 && !exitCode_) {
        kill(pid_, SIGKILL);
        // The killed child still has to be reaped, or it stays a zombie while the test process
        // runs.
        Wait(std::chrono::seconds(10));
    }
}

std::optional<int> ProgramChild::Wait(std::chrono::milliseconds timeout) {
    // A reaped id may belong to another process later, so waitpid runs once and further calls
    // return the stored code.
    if (exitCode_ || pid_ <= 0) {
        return exitCode_;
    }
    // waitpid has no timeout; a pidfd turns readable when the process ends, so poll can bound the
    // wait. A timeout of 0 only looks.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    pollfd pfd{fd, POLLIN, 0};
    const bool ended = poll(&pfd, 1, static_cast<int>(timeout.count())) > 0;
    close(fd);
    if (!ended) {
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    // A child ended by SIGKILL (9) gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

}  // namespace bdtest
