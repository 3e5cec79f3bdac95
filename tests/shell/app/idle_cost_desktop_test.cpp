// What the real program costs while nothing happens, with its tray icon in a
// desktop's tray, without and with a compositing manager: the CPU time of its
// whole process tree (the program and its browser's processes, from /proc)
// over a span of seconds, once the state has settled, for the login window,
// the course page with the toolbar, and the program in the tray alone (its
// login window minimised).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/app/lesson_desktop_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/process_tree.h"
#include "tests/support/window_manager_stand_in.h"
#include "tests/support/xembed_tray.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

// The span an idle state is measured over, and what it may cost: 1 % of a core.
constexpr auto kSpan = 6s;
constexpr double kIdleShare = 0.01;
// The login window's minimise button, in its own coordinates at 96 DPI.
const QPoint kLoginMinimise{559, 67};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new TrayEnvironment);

class IdleCostDesktopTest : public LessonDesktopTest {
protected:
    // The share of one core the program's process tree uses over the span,
    // once it has settled.
    double IdleShare() {
        WaitUntilQuiet();
        const pid_t pid = program->pid();
        const auto cpuBefore = CpuTimeOfTree(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kSpan);
        const auto used = CpuTimeOfTree(pid) - cpuBefore;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        return std::chrono::duration<double>(used).count() / wall.count();
    }
    bool IconDocked() {
        return WaitUntil([] { return TrayEnvironment::Tray()->TopIcon().has_value(); }, 60000);
    }
};

TEST_P(IdleCostDesktopTest, TheLoginWindowAndTheCoursePageWithTheToolbarCostNextToNothing) {
    ASSERT_TRUE(StartProgram());
    const XWindowId login = WaitForLogin();
    ASSERT_NE(login, 0u) << ProgramOutput();
    ASSERT_TRUE(IconDocked());
    EXPECT_LT(IdleShare(), kIdleShare) << "the login window";

    TypeCode(login, "1234");
    const XWindowId coursePage = WaitForCoursePage();
    ASSERT_NE(coursePage, 0u) << ProgramOutput();
    const XWindowId toolbar = EnterClass(coursePage);
    ASSERT_NE(toolbar, 0u) << ProgramOutput();
    EXPECT_LT(IdleShare(), kIdleShare) << "the course page with the toolbar";
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, kWait), bd::sys::CloseResult::Closed);
    EXPECT_EQ(WaitForExit(), std::optional<int>(0)) << ProgramOutput();
}

TEST_P(IdleCostDesktopTest, TheProgramInTheTrayAloneCostsNextToNothing) {
    // No window manager runs here: the stand-in iconifies the login window
    // when its own minimise button asks, which leaves the program in the tray.
    WindowManagerStandIn manager(TestDisplay());
    ASSERT_TRUE(manager.ok());
    ASSERT_TRUE(StartProgram());
    const XWindowId login = WaitForLogin();
    ASSERT_NE(login, 0u) << ProgramOutput();
    WaitUntilQuiet();
    ClickIn(login, kLoginMinimise);
    ASSERT_TRUE(manager.WaitForIconic(login, kWait)) << ProgramOutput();
    ASSERT_TRUE(IconDocked());
    EXPECT_LT(IdleShare(), kIdleShare) << "the tray";
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, kWait), bd::sys::CloseResult::Closed);
    EXPECT_EQ(WaitForExit(), std::optional<int>(0)) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktop, IdleCostDesktopTest, testing::Bool(), DesktopRunName);

}  // namespace
}  // namespace bdtest
