// The real program's windows on a private X server, read as another client
// reads them: the DPI the skin draws at, whichever way the desktop or the
// environment sets it; the toolbar's title and the autostart entry's icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/shell/app/program_on_x.h"

namespace bdtest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The course page: it reports what it sees, and opens the toolbar when the
// test asks for it.
std::string CoursePage(bool openToolbar) {
    return std::string(R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>课程</title></head>
<body style="margin:0;background:#1e90c8;height:100vh">
<script>
window.addEventListener('load', function () {
  fetch('/test/metrics?dpr=' + window.devicePixelRatio + '&width=' + window.innerWidth);
)HTML") +
           (openToolbar ? "  if (window.cef && cef.showMainUI) { cef.showMainUI('11', '22'); }\n"
                        : "") +
           "});\n</script></body></html>\n";
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramWindowsTest : public ProgramOnX {
protected:
    void SetUp() override {
        service_.Handle("/course/begin", [this](const classroom::ReceivedRequest&) {
            classroom::Answer answer;
            answer.body = CoursePage(openToolbar_);
            answer.contentType = "text/html; charset=utf-8";
            return answer;
        });
        ProgramOnX::SetUp();
        WriteSettings({}, "[Settings]\nAuto=0\n");
    }

    // The next window of the program with that title, skipping others.
    std::optional<MappedWindow> WaitForTitled(pid_t pid, const std::string& title) {
        for (int i = 0; i < 10; ++i) {
            auto window = x_.WaitForWindow(pid, kWait);
            if (!window || x_.Title(window->id) == title) {
                return window;
            }
        }
        return std::nullopt;
    }

    // What the login window shows once its drawing has settled.
    std::vector<unsigned long> SettledPixels(const WindowPlace& area) {
        std::vector<unsigned long> last = x_.Area(area.x, area.y, area.width, area.height);
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(300ms);
            std::vector<unsigned long> now = x_.Area(area.x, area.y, area.width, area.height);
            if (now == last &&
                std::adjacent_find(now.begin(), now.end(), std::not_equal_to<>()) != now.end()) {
                return now;
            }
            last = std::move(now);
        }
        return last;
    }

    bool openToolbar_ = false;
};

class DpiTest : public ProgramWindowsTest {
protected:
    DpiTest() { screen_ = "3200x1800x24"; }
};

TEST_F(DpiTest, TheDesktopsDpiDrawsAsTheEnvironmentsAndNeverMultipliesIt) {
    // The reference first: the environment's DPI on a 96-DPI desktop.
    struct Case {
        const char* name;
        bool desktop;      // Xft.dpi: 192 on the X server
        bool environment;  // BRIGHTDESK_DPI=192
    };
    const Case cases[] = {
        {"BRIGHTDESK_DPI=192", false, true}, {"Xft.dpi 192", true, false}, {"both", true, true}};
    const int screenWidth = 3200;
    const int screenHeight = 1800;
    std::vector<unsigned long> reference;
    std::optional<MappedWindow> referencePage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x_.SetResources(c.desktop ? "Xft.dpi:\t192\n" : "");
        std::vector<std::string> env;
        if (c.environment) {
            env.push_back("BRIGHTDESK_DPI=192");
        }
        const std::size_t reports = service_.Requests("/test/metrics").size();
        auto program = Start({}, {}, env);
        const auto login = WaitForTitled(program->pid(), "登录窗口");
        ASSERT_TRUE(login);
        // The layout's 754 x 514 at 200 %.
        EXPECT_EQ(login->width, 1508);
        EXPECT_EQ(login->height, 1028);
        const WindowPlace area = x_.Place(login->id);
        if (reference.empty()) {
            reference = SettledPixels(area);
        } else {
            // The 200 % images, pixel for pixel.
            EXPECT_TRUE(WaitUntil(
                [&] { return x_.Area(area.x, area.y, area.width, area.height) == reference; }));
        }

        x_.Focus(login->id);
        x_.Type("1234");
        const auto page = WaitForTitled(program->pid(), "课程");
        ASSERT_TRUE(page);
        ASSERT_TRUE(service_.WaitForRequests("/test/metrics", reports + 1, kWait));
        const classroom::ReceivedRequest report = service_.Requests("/test/metrics")[reports];
        // The page's zoom at 200 %: 2 for the DPI, times 1.2 squared.
        EXPECT_NEAR(std::atof(report.Param("dpr").c_str()), 2.88, 0.01) << report.Param("dpr");
        if (!referencePage) {
            referencePage = page;
            EXPECT_LE(page->width, screenWidth);
            EXPECT_LE(page->height, screenHeight);
        } else {
            EXPECT_EQ(page->width, referencePage->width);
            EXPECT_EQ(page->height, referencePage->height);
            EXPECT_EQ(report.Param("width"), service_.Requests("/test/metrics")[0].Param("width"));
        }
        CloseAndExpectExit(*program);
    }
}

TEST_F(ProgramWindowsTest, TheToolbarHasNoTitleAndTheAutostartEntryNamesTheIconFile) {
    openToolbar_ = true;
    WriteSettings({}, "[Settings]\nAuto=1\n");
    auto program = Start();
    const auto login = WaitForTitled(program->pid(), "登录窗口");
    ASSERT_TRUE(login);
    x_.Focus(login->id);
    x_.Type("1234");
    const auto page = WaitForTitled(program->pid(), "课程");
    ASSERT_TRUE(page);
    const auto bar = WaitForTitled(program->pid(), "");
    ASSERT_TRUE(bar);

    EXPECT_FALSE(Has(x_.NetWmState(page->id), "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(x_.TransientFor(page->id), 0ul);

    EXPECT_EQ(x_.Title(bar->id), "");
    EXPECT_EQ(x_.WmName(bar->id), "");
    EXPECT_TRUE(Has(x_.NetWmState(bar->id), "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_NE(x_.TransientFor(bar->id), 0ul);

    // The autostart entry names the icon file beside the program: a PNG of
    // 256 x 256 pixels.
    const std::string entry = ReadFile(fs::path(config_.str()) / "autostart/brightdesk.desktop");
    const auto at = entry.find("\nIcon=");
    ASSERT_NE(at, std::string::npos) << entry;
    const std::string icon = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
    EXPECT_EQ(icon, ProgramFolder() + "/Brightdesk.png");
    const std::string png = ReadFile(icon);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto number = [&](std::size_t offset) {
        return (static_cast<unsigned char>(png[offset]) << 24) |
               (static_cast<unsigned char>(png[offset + 1]) << 16) |
               (static_cast<unsigned char>(png[offset + 2]) << 8) |
               static_cast<unsigned char>(png[offset + 3]);
    };
    EXPECT_EQ(number(16), 256u);
    EXPECT_EQ(number(20), 256u);
    CloseAndExpectExit(*program);
}

}  // namespace
}  // namespace bdtest
