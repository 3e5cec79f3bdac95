// Thousands of idle connections on the real program's close socket, from a
// peer of the same user, once with descriptors to spare and once with the
// program's descriptor limit just above what it uses: the program holds only
// a few of them, drops those that ask nothing, stays idle meanwhile (its CPU
// time over a span stays low), and the updater's close request is answered
// within its wait.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/close_request.h"
#include "platform/sys/unique_fd.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/child_program.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;
using bd::sys::UniqueFd;

constexpr size_t kFlood = 3000;
constexpr auto kCloseWait = 10s;  // the updater's CloseWaitMs

int OpenDescriptors(pid_t pid) {
    int count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++count;
    }
    return count;
}

// User and system CPU time of the whole process so far.
std::chrono::milliseconds CpuTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::atoll(field.c_str());
        }
    }
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

// A connection to the socket that never asks anything; none while the
// listener's queue is full.
UniqueFd IdleConnection(const std::string& path) {
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fd.Reset();
    }
    return fd;
}

struct FloodCase {
    const char* name;
    // The program's descriptor limit is set this far above what it uses;
    // none: left as it is.
    std::optional<int> spareDescriptors;
};

void PrintTo(const FloodCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseSocketFlood : public testing::TestWithParam<FloodCase> {
protected:
    void SetUp() override {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        if (limit.rlim_max < kFlood + 256) {
            GTEST_SKIP() << "the test cannot hold " << kFlood << " connections here";
        }
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        ASSERT_TRUE(service_.Start());
        const std::string base = service_.BaseUrl();
        home_.Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                                       "\nQrLogin=" + base + "\nActivity1=" + base +
                                       "\nActivity2=" + base +
                                       "\n[Client]\nAppToken=123456789012345678\n"
                                       "DigestSalt=Kx7pQ2mZ\n");
        home_.Write("Configure.ini", "[Settings]\nAuto=0\n");
    }

    // Waits until the program's descriptors stay the same for a while: its
    // start-up, the web module included, is over.
    static int SettledDescriptors(pid_t pid) {
        int last = -1;
        int same = 0;
        for (int i = 0; i < 600 && same < 10; ++i) {
            std::this_thread::sleep_for(200ms);
            const int now = OpenDescriptors(pid);
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    ScopedRuntimeDir runtime_;
};

TEST_P(CloseSocketFlood, TheProgramStaysIdleAndTheCloseRequestIsAnswered) {
    ChildProgram program(std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk", {},
                         {"BRIGHTDESK_HOME=" + home_.str(), "QT_QPA_PLATFORM=offscreen",
                          "XDG_CONFIG_HOME=" + config_.str(), "XDG_RUNTIME_DIR=" + runtime_.str()});
    ASSERT_TRUE(program.started());
    const std::string socket = bd::sys::CloseSocketPath(kMainWindowTitle);
    const int used = SettledDescriptors(program.pid());
    ASSERT_TRUE(bd::sys::SocketHasListener(socket));
    if (GetParam().spareDescriptors) {
        const rlim_t at = static_cast<rlim_t>(used + *GetParam().spareDescriptors);
        const rlimit limit{at, at};
        ASSERT_EQ(prlimit(program.pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    }

    // As many idle connections as the socket takes, tried over and over for
    // a span, while the program's CPU time is measured.
    std::vector<UniqueFd> held;
    const auto cpuBefore = CpuTime(program.pid());
    const auto start = std::chrono::steady_clock::now();
    int mostDescriptors = 0;
    while (std::chrono::steady_clock::now() - start < 3s) {
        while (held.size() < kFlood) {
            UniqueFd fd = IdleConnection(socket);
            if (!fd.ok()) {
                break;
            }
            held.push_back(std::move(fd));
        }
        mostDescriptors = std::max(mostDescriptors, OpenDescriptors(program.pid()));
        std::this_thread::sleep_for(1ms);
    }
    const auto span = std::chrono::steady_clock::now() - start;
    const auto cpu = CpuTime(program.pid()) - cpuBefore;
    EXPECT_LT(cpu, span / 5) << "the program did not stay idle";
    EXPECT_LT(mostDescriptors, used + 64) << "held " << held.size() << " connections";

    // One the program took, which asked nothing, is dropped soon.
    ASSERT_FALSE(held.empty());
    pollfd first{held.front().get(), POLLIN, 0};
    ASSERT_EQ(poll(&first, 1, 10000), 1);
    char byte = 0;
    EXPECT_EQ(recv(first.fd, &byte, 1, 0), 0);
    EXPECT_EQ(program.Wait(0ms), std::nullopt);

    // Still holding the rest: the updater's request gets through within its wait.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, kCloseWait), bd::sys::CloseResult::Closed);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kCloseWait);
    EXPECT_EQ(program.Wait(60s), std::optional<int>(0));
}

const FloodCase kFloods[] = {
    {"WithDescriptorsToSpare", std::nullopt},
    {"WithDescriptorsRunningOut", 8},
};

INSTANTIATE_TEST_SUITE_P(EachLimit, CloseSocketFlood, testing::ValuesIn(kFloods),
                         [](const testing::TestParamInfo<FloodCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace bdtest
