/*
 * Wraps posix_spawn and wait4 for the fixtures. A caller builds the environment with
 * EnvironmentWith, passes it to SpawnChild and hands the pid to WaitForChild, which may be called
 * again after a timeout.
 */
#include "tests/support/child_spawn.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace bdtest {

namespace {

std::string_view NameOf(std::string_view entry) {
    // Without a '=', find returns npos and the whole entry is the name.
    return entry.substr(0, entry.find('='));
}

// Makes the null-terminated array posix_spawn expects. The pointers borrow from `texts`, which
// must stay alive and unchanged while they are used.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
            return NameOf(x) == NameOf(*e);
        });
        if (!replaced) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const posix_spawn_file_actions_t* actions) {
    // Copied because Pointers needs strings it can point into as mutable.
    std::vector<std::string> args = argv;
    std::vector<std::string> vars = env;
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(vars);
    pid_t pid = -1;
    if (args.empty() ||
        posix_spawn(&pid, args[0].c_str(), actions, nullptr, argp.data(), envp.data()) != 0) {
        return -1;
    }
    return pid;
}

std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds timeout, long* peakKb) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        return std::nullopt;
    }
    pollfd pfd{fd, POLLIN, 0};
    // A pidfd becomes readable when its process ends, so this waits without reaping.
    const bool ended = poll(&pfd, 1, static_cast<int>(timeout.count())) > 0;
    close(fd);
    if (!ended) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (peakKb != nullptr) {
        *peakKb = usage.ru_maxrss;
    }
    // A child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace bdtest
