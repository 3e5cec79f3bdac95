// Starting and reaping a child process, as the program and bench fixtures do.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bdtest {

// Our environment with `extra` ("NAME=value") in place of the variables of the
// same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra);

// Starts `argv` (argv[0] is the path) with `env` and the file actions; -1 when
// it could not start.
pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const posix_spawn_file_actions_t* actions);

// Reaps `pid` once it ends within `timeout`: its exit code (128 + signal when a
// signal ended it), and its peak resident set in `peakKb` when asked for;
// nullopt while it still runs.
std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds timeout,
                                long* peakKb = nullptr);

}  // namespace bdtest
