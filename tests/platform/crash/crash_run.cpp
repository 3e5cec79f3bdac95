/*
 * Starts a crashing program in a controlled environment, collects how it ended, and reads back the
 * files it left. RunCrashChild is a thin front for RunCrashProgram, which returns only when the
 * program and any process it left behind have ended, so callers can read the report folders and
 * markers at once. The last wait takes any child of the test process, so no other child may be
 * running meanwhile.
 */
#include "tests/platform/crash/crash_run.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace bdtest {

ChildEnd RunCrashProgram(const std::string& relativePath, const std::string& home,
                         const std::string& argument, const std::string& extraEnv) {
    // A restarted program is our grandchild; as subreaper we wait for it too.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::string program = std::string(std::getenv("BD_BINARY_DIR")) + "/" + relativePath;
    std::vector<std::string> env;
    // Values inherited from the test's own environment are dropped, so that the ones added below
    // are the only ones the child finds.
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).starts_with("BRIGHTDESK_HOME=") ||
            std::string(*e).starts_with("BRIGHTDESK_CRASH_RESTARTED_AT=")) {
            continue;
        }
        env.emplace_back(*e);
    }
    env.push_back("BRIGHTDESK_HOME=" + home);
    // The sanitizers' own handlers would stand in for ours.
    env.push_back(
        "ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:"
        "handle_sigill=0:detect_leaks=0:allow_user_segv_handler=1");
    env.push_back("UBSAN_OPTIONS=handle_segv=0:handle_abort=0");
    if (!extraEnv.empty()) {
        env.push_back(extraEnv);
    }
    // These pointers lead into the strings of env, so they are taken only after its last
    // push_back, which could move the strings.
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string arg = argument;
    char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    ChildEnd end;
    int status = 0;
    // Waits for this pid first, so that the status kept is the program's and not that of a process
    // it restarted.
    if (waitpid(pid, &status, 0) == pid) {
        end.signalled = WIFSIGNALED(status);
        end.signal = end.signalled ? WTERMSIG(status) : 0;
        end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Every process it left behind (a restarted program) ends too.
    while (waitpid(-1, &status, 0) > 0 || errno == EINTR) {
    }
    return end;
}

ChildEnd RunCrashChild(const std::string& home, const std::string& mode,
                       const std::string& extraEnv) {
    return RunCrashProgram("tests/crash_child", home, mode, extraEnv);
}

std::vector<std::string> ReportFolders(const std::string& home) {
    std::vector<std::string> folders;
    std::error_code ec;
    // With ec, a missing CrashReports folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(home + "CrashReports", ec)) {
        if (entry.path().filename().string().starts_with("crash-")) {
            folders.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified, and sorting makes indexes repeatable.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A file that cannot be opened reads as empty text.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bdtest
