/*
 * Checks SetAutoStart against a private configuration folder: mode 1 writes a desktop entry, mode
 * 0 removes it, and the other modes tried, 2 and -1, leave the disk as it was. The fixture names
 * the entry through the service settings and points XDG_CONFIG_HOME into a temporary folder. The
 * tests then read the outcome from disk and from the captured debug output.
 */
#include "common/autostart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/service_settings.h"
#include "platform/sys/autostart.h"
#include "platform/sys/program_folder.h"
#include "tests/support/debug_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

class SetAutoStartTest : public testing::Test {
protected:
    SetAutoStartTest() {
        ServiceSettings s;
        s.autostartFileName = "brightdesk-test.desktop";
        SetServiceSettings(s);
    }
    ~SetAutoStartTest() override { SetServiceSettings({}); }

    std::string Entry() const { return dir_.Read(std::filesystem::relative(entry_, dir_.path())); }

    // The order of these members matters: each path is built from the one above it, and
    // configEnv_, declared last, is destroyed before the folder it points into.
    bdtest::TempDir dir_;
    std::filesystem::path config_ = dir_.path() / "my config 100%";
    std::filesystem::path entry_ = config_ / "autostart" / "brightdesk-test.desktop";
    bdtest::ScopedEnv configEnv_{"XDG_CONFIG_HOME", config_.string()};
};

TEST_F(SetAutoStartTest, ModeOneAddsModeZeroRemovesOtherModesChangeNothing) {
    EXPECT_TRUE(SetAutoStart(2));
    EXPECT_FALSE(std::filesystem::exists(config_));

    bdtest::DebugCapture debug;
    EXPECT_TRUE(SetAutoStart(1));
    std::string text = Entry();
    EXPECT_NE(text.find("Name=塔维联屏\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Exec=" + bd::sys::DesktopExecQuote(bd::sys::ExecutablePath()) + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(debug.text().find("autostart/\r\n"), std::string::npos);

    EXPECT_TRUE(SetAutoStart(-1));
    EXPECT_EQ(Entry(), text);

    EXPECT_TRUE(SetAutoStart(0));
    EXPECT_FALSE(std::filesystem::exists(entry_));
    EXPECT_TRUE(SetAutoStart(0)) << "removing what is not there is no failure";
}

TEST_F(SetAutoStartTest, FailureIsReportedToTheCallerAndTheDebugOutput) {
    // A plain file takes the name of the config folder, so no autostart folder can be made below
    // it.
    dir_.Write("my config 100%", "a file where the folder should be");
    bdtest::DebugCapture debug;
    EXPECT_FALSE(SetAutoStart(1));
    EXPECT_NE(debug.text().find("开机启动设置失败, err code:["), std::string::npos) << debug.text();
}

}  // namespace
