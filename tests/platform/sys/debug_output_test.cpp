#include "platform/sys/debug_output.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/debug_capture.h"

namespace bd::sys {
namespace {

TEST(DebugOutput, ReachesTheSinkOnlyWhileTheSwitchIsOn) {
    bdtest::DebugCapture capture;
    DebugPrintf("%s() | %s:[%d]\r\n", "Func", "code", 7);
    DebugOutput("raw % text\r\n");
    SetDebugOutputEnabled(false);
    DebugOutput("hidden\r\n");
    DebugPrintf("hidden %d\r\n", 1);
    SetDebugOutputEnabled(true);
    EXPECT_EQ(capture.text(), "Func() | code:[7]\r\nraw % text\r\n");
}

TEST(DebugOutput, LinesFromManyThreadsArriveWhole) {
    bdtest::DebugCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                DebugOutput("Worker() | line\r\n");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        expected += "Worker() | line\r\n";
    }
    EXPECT_EQ(capture.text(), expected);
}

}  // namespace
}  // namespace bd::sys
