/*
 * Runs a program as a child process for the lifetime of one object. The constructor builds the
 * arguments, environment and redirection and spawns it, Wait reaps it and keeps the result, and
 * the destructor kills and reaps a child not yet reaped.
 */
#include "tests/support/child_program.h"

#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/child_spawn.h"

namespace bdtest {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extraEnv, const std::string& errorFile) {
    std::vector<std::string> own = extraEnv;
    // BD_SOURCE_DIR has to be set unless the caller passes its own LSAN_OPTIONS, which is then
    // left alone.
    if (std::none_of(own.begin(), own.end(),
                     [](const std::string& e) { return e.starts_with("LSAN_OPTIONS="); })) {
        own.push_back("LSAN_OPTIONS=suppressions=" + std::string(std::getenv("BD_SOURCE_DIR")) +
                      "/tests/support/lsan_suppressions.txt");
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_ = SpawnChild(argv, EnvironmentWith(own), &actions);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0 && !exitCode_) {
        kill(pid_, SIGKILL);
        // Reaps the killed child, so that no zombie stays behind.
        Wait(std::chrono::seconds(30));
    }
}

std::optional<int> ChildProgram::Wait(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls return the stored code.
    if (exitCode_ || pid_ <= 0) {
        return exitCode_;
    }
    exitCode_ = WaitForChild(pid_, timeout, &peakKb_);
    return exitCode_;
}

}  // namespace bdtest
