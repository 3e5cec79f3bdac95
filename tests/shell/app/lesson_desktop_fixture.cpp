/*
 * Drives the program under test from outside, by X input and by reading windows and pixels off the
 * screen. SetUp puts a white desk behind everything, starts the local service and writes its
 * address into the settings the program is started with. The steps of a lesson then chain through
 * window ids: the login window leads to the course page, and that to the toolbar, with 0 passed
 * back when a step fails. StartProgram must come before the steps that use the program's process,
 * since they dereference it unchecked.
 */
#include "tests/shell/app/lesson_desktop_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/event_wait.h"
#include "tests/support/process_tree.h"

namespace bdtest {

namespace {

using namespace std::chrono_literals;

// The first box of the connect code, in the login window.
constexpr QPoint kFirstCodeBox{257, 299};
// The course page's title bar; its page lies below.
constexpr int kTitleBarHeight = 70;
// The stand-in's buttons.
constexpr QRgb kPageButtonColour = 0xFF2F7DE1;

int ToMs(std::chrono::milliseconds ms) {
    return static_cast<int>(ms.count());
}

}  // namespace

// Order matters: the desk must be on screen before colours are compared with it, and the service
// must run before its address can go into Service.ini. The early return is needed because a fatal
// failure in the base SetUp does not by itself stop this one.
void LessonDesktopTest::SetUp() {
    DesktopTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    desk = std::make_unique<PageBelow>(QColor::fromRgb(kDeskColour));
    desk->setGeometry(QGuiApplication::primaryScreen()->geometry());
    desk->show();
    ASSERT_TRUE(WaitForScreen({5, 5}, [](QRgb c) { return Near(c, kDeskColour); }));
    ASSERT_TRUE(service.Start());
    const std::string base = service.BaseUrl();
    home.Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base + "\nQrLogin=" +
                                  base + "\nActivity1=" + base + "\nActivity2=" + base +
                                  "\n[Client]\nAppToken=123456789012345678\n"
                                  "DigestSalt=Kx7pQ2mZ\n");
    home.Write("Configure.ini", "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
}

// Takes things down in reverse, so the program goes while its service and the desk still exist.
void LessonDesktopTest::TearDown() {
    program.reset();
    service.Stop();
    desk.reset();
    DesktopTest::TearDown();
}

bool LessonDesktopTest::StartProgram(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = {"BRIGHTDESK_HOME=" + home.str(), "DISPLAY=" + TestDisplay(),
                                    "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + config.str(),
                                    "XDG_RUNTIME_DIR=" + runtime.str()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    program = std::make_unique<ChildProgram>(
        std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk", std::vector<std::string>{},
        env, home.str() + "output.txt");
    return program->started();
}

XWindowId LessonDesktopTest::WaitForLogin() {
    return peer->WaitForWindow("登录窗口", kWait);
}

// Compares the tree's CPU time across one second; 10 ms or less, about 1% of one core, counts as
// quiet. After 60 busy seconds it returns all the same, without telling the caller.
void LessonDesktopTest::WaitUntilQuiet() {
    for (int second = 0; second < 60; ++second) {
        const auto before = CpuTimeOfTree(program->pid());
        std::this_thread::sleep_for(1s);
        if (CpuTimeOfTree(program->pid()) - before <= 10ms) {
            return;
        }
    }
}

void LessonDesktopTest::TypeCode(XWindowId login, const std::string& code) {
    ClickIn(login, kFirstCodeBox);
    peer->Type(login, code);
}

// The window and its button each get the full kWait, so this can take two minutes.
XWindowId LessonDesktopTest::WaitForCoursePage() {
    const XWindowId course = peer->WaitForWindow("课程", kWait);
    if (course == 0) {
        return 0;
    }
    // The page is drawn once its button shows.
    const bool drawn = WaitUntil(
        [&] { return FindOnPage(course, kPageButtonColour, 2).has_value(); }, ToMs(kWait));
    return drawn ? course : 0;
}

XWindowId LessonDesktopTest::StartToCoursePage(const std::vector<std::string>& extraEnv) {
    if (!StartProgram(extraEnv)) {
        return 0;
    }
    const XWindowId login = WaitForLogin();
    if (login == 0) {
        return 0;
    }
    WaitUntilQuiet();
    TypeCode(login, "1234");
    return WaitForCoursePage();
}

// Unites all matching pixels into one rectangle and returns its centre, so a stray match elsewhere
// shifts the result. With the window at (0, 0), matches over x 100 to 199 and y 40 to 79 of the
// shot give (149, 59), which is (149, 129) on screen after the 70 of the title bar.
std::optional<QPoint> LessonDesktopTest::FindOnPage(XWindowId coursePage, QRgb colour,
                                                    int tolerance) {
    const QRect area = peer->Geometry(coursePage).adjusted(0, kTitleBarHeight, 0, 0);
    const QImage shot = peer->Screen(area);
    QRect found;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (Near(shot.pixel(x, y), colour, tolerance)) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return area.topLeft() + found.center();
}

XWindowId LessonDesktopTest::EnterClass(XWindowId coursePage) {
    const std::optional<QPoint> button = FindOnPage(coursePage, kPageButtonColour, 2);
    if (!button) {
        return 0;
    }
    // Again if the first click went astray while the page settled.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The place is looked up once, so every retry clicks the same screen point.
        peer->Click(*button);
        if (const XWindowId toolbar = peer->WaitForWindowOf(
                program->pid(),
                [&](XWindowId w) { return peer->Geometry(w).size() == kToolbarSize; }, 20s)) {
            return toolbar;
        }
    }
    return 0;
}

XWindowId LessonDesktopTest::WaitForBox(std::chrono::milliseconds timeout) {
    const XWindowId box = peer->WaitForWindow("HintWnd", timeout);
    if (box == 0) {
        return 0;
    }
    // Drawn: under a compositor its backdrop dims the desk, without one the
    // box is shaped to its panel.
    const QRect window = peer->Geometry(box);
    const bool drawn = WaitUntil(
        [&] {
            if (Composited()) {
                // A point just inside the lower left corner, away from the panel; it differs from
                // the white desk only once the backdrop is drawn.
                return !Near(peer->Pixel(window.bottomLeft() + QPoint(5, -5)), kDeskColour);
            }
            const std::vector<QRect> shape = peer->BoundingShape(box);
            return !shape.empty() && shape.front().size() != window.size();
        },
        ToMs(timeout));
    return drawn ? box : 0;
}

// A box that appears but is not drawn in time also counts as a miss and leads to another click.
XWindowId LessonDesktopTest::ClickForBox(XWindowId window, QPoint at) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickIn(window, at);
        if (const XWindowId box = WaitForBox(20s)) {
            return box;
        }
    }
    return 0;
}

void LessonDesktopTest::Agree(XWindowId box) {
    // The warning's panel (545 x 362) in the middle of the box: "确定" left of
    // its middle, 60 above its foot.
    const QRect window = peer->Geometry(box);
    ClickIn(box, QPoint(window.width() / 2 - 71, window.height() / 2 + 100));
}

// Needs five equal reads in a row, 100 ms apart; one change starts the count again. On timeout it
// returns the latest read, settled or not.
std::vector<QRect> LessonDesktopTest::SettledShape(XWindowId window) {
    std::vector<QRect> last = peer->BoundingShape(window);
    int same = 0;
    WaitUntil(
        [&] {
            std::this_thread::sleep_for(100ms);
            std::vector<QRect> now = peer->BoundingShape(window);
            same = now == last ? same + 1 : 0;
            last = std::move(now);
            return same >= 5;
        },
        ToMs(kWait));
    return last;
}

// Reads the geometry at each click, so a window that has moved is still hit.
void LessonDesktopTest::ClickIn(XWindowId window, QPoint at) {
    peer->Click(peer->Geometry(window).topLeft() + at);
}

std::optional<int> LessonDesktopTest::WaitForExit() {
    return program->Wait(kWait);
}

// Reads the file StartProgram names for the output; the text is empty if it cannot be opened.
std::string LessonDesktopTest::ProgramOutput() const {
    std::ifstream in(home.str() + "output.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bdtest
