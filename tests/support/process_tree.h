// Child processes of a test or bench: started with their own environment, watched
// as a tree (the program and every process below it), and ended as one.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bdtest {

class ChildProcess {
public:
    // Starts `argv` (argv[0] is the path) with the bench's environment plus `extraEnv`
    // ("NAME=value"; a later one wins), its output appended to `output` when
    // given. pid() is -1 when it could not start.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 const std::string& output = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once it ended within `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // SIGKILL to the program and everything below it, then reaps the program.
    void KillTree();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The program and its descendants, from /proc.
std::vector<pid_t> ProcessTree(pid_t root);
// The sum of the peak resident sizes (VmHWM) of the tree's processes, in bytes.
long long PeakRssOfTree(pid_t root);
// The CPU time (user and system) the tree's processes have used so far, with
// that of their children they have reaped.
std::chrono::milliseconds CpuTimeOfTree(pid_t root);

}  // namespace bdtest
