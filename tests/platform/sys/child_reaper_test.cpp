// The children the programs start and do not wait for are reaped once they
// end, as the process table shows: no zombie stays while the program runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sys/child_reaper.h"

extern char** environ;

namespace {

pid_t Spawn(const char* script) {
    const char* argv[] = {"/bin/sh", "-c", script, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        return -1;
    }
    return pid;
}

// Waits until the process is gone from the table, zombie state included.
bool Reaped(pid_t pid) {
    const std::string entry = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 1000 && std::filesystem::exists(entry); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !std::filesystem::exists(entry);
}

char State(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST(ChildReaper, ChildrenAreReapedWhetherTheyEndedBeforeOrAfter) {
    const pid_t early = Spawn("exit 3");
    ASSERT_GT(early, 0);
    // It has ended and waits as a zombie for its parent.
    for (int i = 0; i < 1000 && State(early) != 'Z'; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(State(early), 'Z');
    bd::sys::ReapWhenEnded(early);
    EXPECT_TRUE(Reaped(early));

    const pid_t late = Spawn("exec sleep 30");
    const pid_t other = Spawn("exec sleep 30");
    ASSERT_GT(late, 0);
    ASSERT_GT(other, 0);
    bd::sys::ReapWhenEnded(late);
    bd::sys::ReapWhenEnded(other);
    kill(late, SIGTERM);
    EXPECT_TRUE(Reaped(late));
    EXPECT_NE(State(other), 'Z');
    kill(other, SIGTERM);
    EXPECT_TRUE(Reaped(other));
}

}  // namespace
