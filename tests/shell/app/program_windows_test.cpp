// The real program's windows on a private X server, read as another client
// reads them: the DPI the skin draws at, whichever way the desktop or the
// environment sets it; the login window's taskbar entry, id and keyboard in
// each of its states; the program's icon on the windows with a taskbar entry;
// the toolbar's title and the autostart entry's icon; the course page's close
// after a connect-code sign-in.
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
#include "tests/support/window_manager_stand_in.h"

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

// Points at 96 DPI on the 1280 x 800 screen: of the login window, in its own
// coordinates; of the boxes, which cover the screen, from its centre; of the
// course page, from its top right corner.
struct Point {
    int x;
    int y;
};
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr Point kLoginMinimise{559, 67};
constexpr Point kLoginAccountView{686, 479};  // "登录" under the code entry
constexpr Point kLoginUserName{216, 205};
constexpr Point kLoginPassword{216, 269};
constexpr WindowPlace kCodeEntry{228, 270, 294, 58};  // the four code boxes
constexpr Point kErrorBoxClose{237, -151};
constexpr Point kWarningBoxAgree{-71, 100};
constexpr Point kCoursePageClose{-37, 35};  // "hiddenbtn"

constexpr const char* kCodeSignIn = "/apis/loginByCode/login";

const std::vector<std::pair<int, int>> kIconSizes = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                                                     {64, 64}, {128, 128}, {256, 256}};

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

    void ClickIn(const WindowPlace& window, Point at) {
        x_.Click(window.x + at.x, window.y + at.y);
    }
    void ClickFromScreenCentre(Point at) {
        x_.Click(kScreenWidth / 2 + at.x, kScreenHeight / 2 + at.y);
    }
    std::vector<unsigned long> Pixels(const WindowPlace& area) {
        return x_.Area(area.x, area.y, area.width, area.height);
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

    // What the screen shows there once the drawing has settled.
    std::vector<unsigned long> SettledPixels(const WindowPlace& area) {
        std::vector<unsigned long> last = Pixels(area);
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(300ms);
            std::vector<unsigned long> now = Pixels(area);
            if (now == last &&
                std::adjacent_find(now.begin(), now.end(), std::not_equal_to<>()) != now.end()) {
                return now;
            }
            last = std::move(now);
        }
        return last;
    }

    // The viewable window with that title on top of the others (0 when none).
    unsigned long Shown(const std::string& title) {
        const std::vector<unsigned long> stack = x_.Stacking();
        const auto it = std::find_if(stack.rbegin(), stack.rend(), [&](unsigned long window) {
            return x_.Title(window) == title;
        });
        return it != stack.rend() ? *it : 0;
    }

    // The connect code 1234 typed into the login window; true once the
    // course page shows. (Read it by Shown once its page has loaded: the
    // browser's arrival may have had Qt make the window anew.)
    bool SignInWithCode(pid_t pid) {
        const auto login = WaitForTitled(pid, "登录窗口");
        if (!login) {
            return false;
        }
        x_.Focus(login->id);
        x_.Type("1234");
        return WaitForTitled(pid, "课程").has_value();
    }

    bool openToolbar_ = false;
};

class DpiTest : public ProgramWindowsTest {
protected:
    DpiTest() { screen_ = "3200x1800x24"; }
};

TEST_F(DpiTest, TheDesktopsDpiDrawsAsTheEnvironmentsAndNeverMultipliesIt) {
    const int screenWidth = 3200;
    const int screenHeight = 1800;
    std::vector<unsigned long> reference;
    std::optional<MappedWindow> referencePage;
    for (const DpiSource& c : kDpi192Sources) {
        SCOPED_TRACE(c.name);
        x_.SetResources(c.resources);
        std::vector<std::string> env;
        if (c.environment != nullptr) {
            env.push_back(c.environment);
        }
        const std::size_t reports = service_.Requests("/test/metrics").size();
        auto program = Start({}, {}, {}, env);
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
            EXPECT_TRUE(WaitUntil([&] { return Pixels(area) == reference; }));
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
    ASSERT_TRUE(SignInWithCode(program->pid()));
    const auto bar = WaitForTitled(program->pid(), "");
    ASSERT_TRUE(bar);

    const unsigned long page = Shown("课程");
    EXPECT_FALSE(Has(x_.NetWmState(page), "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(x_.TransientFor(page), 0ul);

    EXPECT_EQ(x_.Title(bar->id), "");
    EXPECT_EQ(x_.WmName(bar->id), "");
    EXPECT_TRUE(Has(x_.NetWmState(bar->id), "_NET_WM_STATE_SKIP_TASKBAR"));
    // Set again after each map, so a moment after it.
    EXPECT_TRUE(WaitUntil([&] { return x_.TransientFor(bar->id) != 0; }));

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

TEST_F(ProgramWindowsTest, TheLoginWindowKeepsItsEntryItsIdAndTheKeyboardInEachState) {
    // No window manager runs on this server: the stand-in carries out what the
    // program asks of one, and brings the window back as a taskbar does.
    WindowManagerStandIn manager(x_.display());
    ASSERT_TRUE(manager.ok());
    auto program = Start();
    const auto login = WaitForTitled(program->pid(), "登录窗口");
    ASSERT_TRUE(login);
    const unsigned long id = login->id;
    const WindowPlace place = x_.Place(id);
    const WindowPlace entry{place.x + kCodeEntry.x, place.y + kCodeEntry.y, kCodeEntry.width,
                            kCodeEntry.height};
    // An ordinary window with its own taskbar entry and the keyboard, and
    // still the window first shown.
    auto expectOrdinaryWindow = [&](const char* state) {
        SCOPED_TRACE(state);
        EXPECT_TRUE(WaitUntil([&] { return x_.FocusWindow() == id; }))
            << "focus on " << x_.FocusWindow();
        // What the program asked before it took the keyboard is carried out.
        manager.Sync();
        EXPECT_TRUE(x_.Viewable(id));
        const std::vector<std::string> netState = x_.NetWmState(id);
        EXPECT_FALSE(Has(netState, "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_FALSE(Has(netState, "_NET_WM_STATE_ABOVE"));
        EXPECT_EQ(x_.TransientFor(id), 0ul);
        EXPECT_EQ(x_.IconSizes(id), kIconSizes);
    };
    expectOrdinaryWindow("first shown");
    // The empty code entry, its first box drawn with the focus.
    const std::vector<unsigned long> emptyEntry = SettledPixels(entry);

    ClickIn(place, kLoginMinimise);
    ASSERT_TRUE(manager.WaitForIconic(id, kWait));
    manager.Restore(id);
    expectOrdinaryWindow("after a minimise by its own button and back");

    // A refused code (no digit twice in a row: that would read as a key held
    // down), the error box, then the empty entry again.
    const std::size_t tries = service_.Requests(kCodeSignIn).size();
    x_.Type("9876");
    const auto box = WaitForTitled(program->pid(), "HintWnd");
    ASSERT_TRUE(box);
    ASSERT_EQ(service_.Requests(kCodeSignIn).size(), tries + 1);
    EXPECT_EQ(service_.Requests(kCodeSignIn)[tries].Param("connectCode"), "9876");
    ClickFromScreenCentre(kErrorBoxClose);
    ASSERT_TRUE(WaitUntil([&] { return !x_.Viewable(box->id); }));
    expectOrdinaryWindow("after an error box");
    EXPECT_TRUE(WaitUntil([&] { return Pixels(entry) == emptyEntry; }))
        << "the boxes emptied, the first one with the focus";

    // The digits typed next, with no click, are the next code.
    x_.Type("1234");
    ASSERT_TRUE(service_.WaitForRequests(kCodeSignIn, tries + 2, kWait));
    EXPECT_EQ(service_.Requests(kCodeSignIn)[tries + 1].Param("connectCode"), "1234");
    EXPECT_TRUE(WaitForTitled(program->pid(), "课程"));
    CloseAndExpectExit(*program);
}

TEST_F(ProgramWindowsTest, TheWindowsWithATaskbarEntryCarryTheProgramsIconInEverySize) {
    // The course page of a connect code, and the course list in it after an
    // account sign-in.
    for (const bool account : {false, true}) {
        SCOPED_TRACE(account ? "the course list" : "the course page");
        auto program = Start();
        const auto login = WaitForTitled(program->pid(), "登录窗口");
        ASSERT_TRUE(login);
        EXPECT_EQ(x_.IconSizes(login->id), kIconSizes);
        x_.Focus(login->id);
        const std::size_t lists = service_.Requests("/course/getTeachCourse").size();
        const std::size_t pages = service_.Requests("/test/metrics").size();
        if (account) {
            const WindowPlace place = x_.Place(login->id);
            const std::size_t codes = service_.Requests("/api/qrlogincontent").size();
            ClickIn(place, kLoginAccountView);
            ASSERT_TRUE(service_.WaitForRequests("/api/qrlogincontent", codes + 1, kWait));
            ClickIn(place, kLoginUserName);
            x_.Type("teacher");
            ClickIn(place, kLoginPassword);
            x_.Type("teacher");
            x_.Press("Return");
        } else {
            x_.Type("1234");
        }
        ASSERT_TRUE(WaitForTitled(program->pid(), "课程"));
        if (account) {
            ASSERT_TRUE(service_.WaitForRequests("/course/getTeachCourse", lists + 1, kWait));
        } else {
            ASSERT_TRUE(service_.WaitForRequests("/test/metrics", pages + 1, kWait));
        }
        const unsigned long page = Shown("课程");
        ASSERT_NE(page, 0ul);
        EXPECT_FALSE(Has(x_.NetWmState(page), "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_EQ(x_.TransientFor(page), 0ul);
        EXPECT_EQ(x_.IconSizes(page), kIconSizes);
        CloseAndExpectExit(*program);
    }
}

TEST_F(ProgramWindowsTest, TheCoursePagesCloseAfterAConnectCodeEndsTheClassAndTheProgram) {
    auto program = Start();
    ASSERT_TRUE(SignInWithCode(program->pid()));
    ASSERT_TRUE(service_.WaitForRequests("/test/metrics", 1, kWait));
    const WindowPlace place = x_.Place(Shown("课程"));
    ClickIn(place, {place.width + kCoursePageClose.x, kCoursePageClose.y});
    const auto box = WaitForTitled(program->pid(), "HintWnd");
    ASSERT_TRUE(box);
    ClickFromScreenCentre(kWarningBoxAgree);

    // The class ended on the service, then the program closed.
    ASSERT_TRUE(service_.WaitForRequests("/classroom/endClassTheme", 1, kWait));
    const classroom::ReceivedRequest end = service_.Requests("/classroom/endClassTheme")[0];
    EXPECT_EQ(end.Param("courseId"), "11");
    EXPECT_EQ(end.Param("classId"), "22");
    EXPECT_EQ(program->Wait(kWait), std::optional<int>(0));

    // Nothing of it stays in the way of the next start.
    auto again = Start();
    EXPECT_TRUE(WaitForTitled(again->pid(), "登录窗口"));
    CloseAndExpectExit(*again);
}

}  // namespace
}  // namespace bdtest
