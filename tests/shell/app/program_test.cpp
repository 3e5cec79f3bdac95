// The Brightdesk program itself, started on the offscreen platform against
// the local classroom service: a single instance that starts its lesson's
// login, takes no password into its command line, and ends through the close
// request the updater sends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/child_program.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

std::string ProgramPath() {
    return std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk";
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_.Start());
        const std::string base = service_.BaseUrl();
        home_.Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                                       "\nQrLogin=" + base + "\nActivity1=" + base +
                                       "\nActivity2=" + base + "\nApps=" + base +
                                       "\n[Client]\nAppToken=123456789012345678\n"
                                       "DigestSalt=Kx7pQ2mZ\n");
        env_ = {"BRIGHTDESK_HOME=" + home_.str(), "QT_QPA_PLATFORM=offscreen",
                "XDG_CONFIG_HOME=" + config_.str(), "XDG_RUNTIME_DIR=" + runtime_.str()};
    }
    // Waits until the running program listens for the close request.
    bool WaitForListener() const {
        const std::string socket = bd::sys::CloseSocketPath(kMainWindowTitle);
        return WaitFor([&] { return bd::sys::SocketHasListener(socket); });
    }
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 600; ++i) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    ScopedRuntimeDir runtime_;
    std::vector<std::string> env_;
};

TEST_F(ProgramTest, OneInstanceRunsAndTheCloseRequestEndsIt) {
    ChildProgram first(ProgramPath(), {}, env_);
    ASSERT_GT(first.pid(), 0);
    ASSERT_TRUE(WaitForListener());
    // A second start ends at once, and the first goes on.
    ChildProgram second(ProgramPath(), {}, env_);
    EXPECT_EQ(second.Wait(std::chrono::seconds(30)), std::optional<int>(0));
    EXPECT_EQ(first.Wait(std::chrono::milliseconds(0)), std::nullopt);
    // The start applies [Settings] Auto (1 by default) once the login window is
    // up: the autostart entry comes.
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(config_.str() + "autostart/brightdesk.desktop").find("Exec=") !=
               std::string::npos;
    }));

    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, std::chrono::seconds(30)),
              bd::sys::CloseResult::Closed);
    EXPECT_EQ(first.Wait(std::chrono::seconds(60)), std::optional<int>(0));
    EXPECT_FALSE(bd::sys::SocketHasListener(bd::sys::CloseSocketPath(kMainWindowTitle)));
}

TEST_F(ProgramTest, TheLaunchAccountArmsTheSignInAndLeavesTheCommandLine) {
    home_.Write("Configure.ini", "[ConfigInfo]\nThirdScreenMode=1\n");
    ChildProgram program(ProgramPath(),
                         {R"({"userName":"teacher","psw":"s3cret-word","fid":"42"})"}, env_);
    ASSERT_TRUE(WaitForListener());
    const std::string commandLine = ReadFile("/proc/" + std::to_string(program.pid()) + "/cmdline");
    EXPECT_EQ(commandLine.find("s3cret-word"), std::string::npos);
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, std::chrono::seconds(30)),
              bd::sys::CloseResult::Closed);
    EXPECT_EQ(program.Wait(std::chrono::seconds(60)), std::optional<int>(0));
    const std::string ini = ReadFile(home_.str() + "Configure.ini");
    EXPECT_NE(ini.find("AutoLogin=1"), std::string::npos);
    EXPECT_NE(ini.find("ThirdScreenMode=0"), std::string::npos);
    // Nothing was sent before the teacher acted.
    EXPECT_TRUE(service_.Requests("/api/login").empty());
}

}  // namespace
}  // namespace bdtest
