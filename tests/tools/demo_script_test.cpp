// scripts/demo as a newcomer runs it where there is no display: it names the
// X server the program runs on and how to look at it, that server is there,
// and each line the stand-in service prints stands on a line of its own
// among the program's output, as one terminal shows them both.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/process_tree.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"

// Last: its macros (None, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class DemoScriptTest : public testing::Test {
protected:
    std::string Output() const { return out_.Read("terminal.txt"); }

    // Waits until the terminal shows every one of the texts.
    bool WaitForOutput(const std::vector<std::string>& texts) const {
        for (int i = 0; i < 900; ++i) {
            const std::string output = Output();
            bool all = true;
            for (const auto& text : texts) {
                all = all && output.find(text) != std::string::npos;
            }
            if (all) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    bdtest::ScopedRuntimeDir runtime_;
    bdtest::TempDir config_;
    bdtest::TempDir out_;
};

TEST_F(DemoScriptTest, WithoutADisplayItNamesItsXServerAndTheServiceLinesStandAlone) {
    const std::string preset = fs::path(std::getenv("BD_BINARY_DIR")).filename().string();
    bdtest::ChildProcess demo({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "bash",
                               std::string(std::getenv("BD_SOURCE_DIR")) + "/scripts/demo", preset},
                              {"XDG_CONFIG_HOME=" + config_.str()}, out_.str() + "terminal.txt");
    ASSERT_GT(demo.pid(), 0);
    // The update check comes once the login window is up.
    ASSERT_TRUE(WaitForOutput({"classroom-service | GET /apis/apk/"})) << Output();

    std::smatch named;
    const std::string output = Output();
    ASSERT_TRUE(std::regex_search(output, named,
                                  std::regex("no display here.*\n  DISPLAY=(:[0-9]+) "
                                             "XAUTHORITY=([^ \n]+)\n")))
        << output;
    EXPECT_NE(output.find("x11vnc -display " + named[1].str()), std::string::npos);
    EXPECT_NE(output.find("xwd -root -display " + named[1].str()), std::string::npos);
    // What the message says to use reaches that server.
    setenv("XAUTHORITY", named[2].str().c_str(), 1);
    Display* display = XOpenDisplay(named[1].str().c_str());
    EXPECT_NE(display, nullptr) << named[1] << " " << named[2];
    if (display != nullptr) {
        XCloseDisplay(display);
    }

    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 60s), bd::sys::CloseResult::Closed);
    EXPECT_EQ(demo.Wait(60s), std::optional<int>(0)) << Output();
    std::istringstream lines(Output());
    std::string line;
    int serviceLines = 0;
    while (std::getline(lines, line)) {
        const size_t at = line.find("classroom-service |");
        if (at != std::string::npos) {
            ++serviceLines;
            EXPECT_EQ(at, 0u) << line;
        }
    }
    EXPECT_GT(serviceLines, 0);
    // The program's own texts are all there, those without a line end too.
    EXPECT_NE(Output().find("OnContextCreated"), std::string::npos);
    std::smatch folder;
    const std::string all = Output();
    ASSERT_TRUE(std::regex_search(all, folder, std::regex("program folder: +([^\n]+)\n")));
    EXPECT_FALSE(fs::exists(folder[1].str())) << "the demo's folder goes with it";
}

}  // namespace
