// The Brightdesk program started as a child process of a test, with extra
// environment and its error output (the debug output) kept in a file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bdtest {

class ProgramChild {
public:
    // `errorFile` empty: the test's own error output.
    ProgramChild(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnv, const std::string& errorFile = {});
    // Kills a program that still runs.
    ~ProgramChild();
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;

    pid_t pid() const { return pid_; }
    // The exit code (128 + the signal for a killed one), or nullopt when the
    // program still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

}  // namespace bdtest
