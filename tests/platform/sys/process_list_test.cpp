/*
 * Runs copies of the sleep program and checks that processes can be found, ended and waited for by
 * executable name and folder. Start returns only after the child has left the test program's
 * image, so a search cannot come too early. Started children are kept in children_, and whoever
 * reaps one must also take it off that list, because TearDown kills and reaps what is left there.
 */
#include "platform/sys/process_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// A copy of sleep(1) under a name of its own (tests run in parallel), run
// from a temp folder.
class Sleepers : public testing::Test {
protected:
    void SetUp() override {
        name_ = "sleeper-" + dir_.path().filename().string();
        exe_ = dir_.path() / name_;
        std::filesystem::copy_file("/bin/sleep", exe_);
    }
    void TearDown() override {
        // A reaped id may be given to an unrelated process, so only children not yet reaped may
        // still be on the list.
        for (pid_t pid : children_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start(bool ignoreTerm = false) {
        // The pipe's write end closes on exec, which tells the parent that the
        // child now runs the copied executable.
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        pid_t pid = fork();
        if (pid == 0) {
            if (ignoreTerm) {
                signal(SIGTERM, SIG_IGN);  // stays ignored across exec
            }
            execl(exe_.c_str(), exe_.c_str(), "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent's own write end has to be closed first, or the read below would never reach
        // the end of the pipe.
        close(fds[1]);
        char byte;
        EXPECT_EQ(read(fds[0], &byte, 1), 0);
        close(fds[0]);
        children_.push_back(pid);
        return pid;
    }

    // True when the child has ended (it is reaped here).
    bool Ended(pid_t pid) {
        int status = 0;
        // With WNOHANG the call returns 0 at once while the child still runs.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::erase(children_, pid);
            return true;
        }
        return false;
    }

    bdtest::TempDir dir_;
    std::string name_;
    std::filesystem::path exe_;
    std::vector<pid_t> children_;
};

TEST_F(Sleepers, FindsByExactNameAndFolder) {
    pid_t pid = Start();
    // The folder matches with or without its final slash. The name must match whole and in case:
    // substr(8) drops "sleeper-" to build the upper-case variant. An empty name matches nothing
    // rather than everything.
    struct Case {
        bd::sys::ProcessFilter filter;
        bool found;
    } cases[] = {
        {{name_, {}}, true},
        {{name_, dir_.str()}, true},
        {{name_, dir_.path().string()}, true},
        {{"SLEEPER-" + name_.substr(8), {}}, false},
        {{name_.substr(0, name_.size() - 1), {}}, false},
        {{name_, "/usr/bin"}, false},
        {{"", {}}, false},
    };
    for (const auto& c : cases) {
        auto found = bd::sys::FindProcesses(c.filter);
        EXPECT_EQ(std::find(found.begin(), found.end(), pid) != found.end(), c.found)
            << c.filter.executableName << " in '" << c.filter.folder << "'";
    }
}

TEST_F(Sleepers, NeverListsTheCaller) {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    auto found = bd::sys::FindProcesses({self.filename().string(), {}});
    EXPECT_EQ(std::find(found.begin(), found.end(), getpid()), found.end());
}

TEST_F(Sleepers, EndsEveryMatchEvenWhenItsFileWasReplaced) {
    pid_t a = Start();
    pid_t b = Start();
    // Linux then shows the running program's /proc exe link with " (deleted)" after the path, and
    // the match has to hold all the same.
    std::filesystem::remove(exe_);  // an installer may have replaced it already
    EXPECT_EQ(bd::sys::EndProcesses({name_, dir_.str()}, 2s), 2);
    EXPECT_TRUE(Ended(a));
    EXPECT_TRUE(Ended(b));
}

TEST_F(Sleepers, KillsWhatIgnoresTheRequestToEnd) {
    pid_t stubborn = Start(/*ignoreTerm=*/true);
    // The 200 ms are the time allowed for a polite end; after that the process is killed, and it
    // still counts as ended.
    EXPECT_EQ(bd::sys::EndProcesses({name_, {}}, 200ms), 1);
    int status = 0;
    // Waits here directly instead of through Ended, which drops the status that names the signal.
    ASSERT_EQ(waitpid(stubborn, &status, 0), stubborn);
    std::erase(children_, stubborn);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(Sleepers, WaitsForTheEndWithATimeLimit) {
    pid_t pid = Start();
    bd::sys::ProcessFilter filter{name_, {}};
    EXPECT_FALSE(bd::sys::WaitForProcessesToEnd(filter, 50ms));
    kill(pid, SIGTERM);
    // The ended child is a zombie until this process reaps it, and must not count as still
    // running.
    EXPECT_TRUE(bd::sys::WaitForProcessesToEnd(filter, 5s));
    // With nothing to wait for, even a limit of zero succeeds.
    EXPECT_TRUE(bd::sys::WaitForProcessesToEnd({"bdtest-none", {}}, 0ms));
}

}  // namespace
