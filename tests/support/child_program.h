// A program of ours started as a user would start it: its own process with
// the test's environment plus a few variables, ended (SIGKILL) if it still
// runs when the test is done. A sanitizer build of it is held to our own
// leaks, not to what the libraries below it keep until its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bdtest {

class ChildProgram {
public:
    // `extraEnv` entries are "NAME=value" and win over the test's own.
    // `errorFile`: where its error output (the debug output) goes; empty: the
    // test's own.
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnv, const std::string& errorFile = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit code (128 + signal when a signal ended it), or nullopt while it
    // still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Once it has ended: the most memory it held (its peak resident set).
    long peakMemoryKb() const { return peakKb_; }

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    long peakKb_ = 0;
};

}  // namespace bdtest
