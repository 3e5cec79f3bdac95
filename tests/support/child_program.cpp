#include "tests/support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace bdtest {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extraEnv, const std::string& errorFile) {
    std::vector<std::string> own = extraEnv;
    if (std::none_of(own.begin(), own.end(),
                     [](const std::string& e) { return e.starts_with("LSAN_OPTIONS="); })) {
        own.push_back("LSAN_OPTIONS=suppressions=" + std::string(std::getenv("BD_SOURCE_DIR")) +
                      "/tests/support/lsan_suppressions.txt");
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const char* equals = std::strchr(*e, '=');
        const std::string name(*e, equals != nullptr ? equals - *e : std::strlen(*e));
        bool replaced = false;
        for (const auto& extra : own) {
            replaced = replaced || extra.starts_with(name + "=");
        }
        if (!replaced) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), own.begin(), own.end());
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> store{program};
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
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0 && !exitCode_) {
        kill(pid_, SIGKILL);
        Wait(std::chrono::seconds(30));
    }
}

std::optional<int> ChildProgram::Wait(std::chrono::milliseconds timeout) {
    if (exitCode_ || pid_ <= 0) {
        return exitCode_;
    }
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (fd < 0) {
        return std::nullopt;
    }
    pollfd pfd{fd, POLLIN, 0};
    const bool ended = poll(&pfd, 1, static_cast<int>(timeout.count())) > 0;
    close(fd);
    if (!ended) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    peakKb_ = usage.ru_maxrss;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

}  // namespace bdtest
