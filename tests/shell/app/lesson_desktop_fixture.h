// The real Brightdesk on the suite's own X desktop, against the local
// classroom service, driven as a teacher drives it: real X input at the
// places the layouts give at 96 DPI, its windows found as another client
// finds them (title, process, size) and what they show read off the screen.
// The desk below them is white. Each case runs without and with a
// compositing manager (DesktopTest), or without one only where that is what
// it is about.
#pragma once

#include <QPoint>
#include <QRect>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_program.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

class LessonDesktopTest : public DesktopTest {
protected:
    static constexpr std::chrono::seconds kWait{60};
    static constexpr QRgb kDeskColour = 0xFFFFFFFF;

    void SetUp() override;
    void TearDown() override;

    // Starts the program with these variables ("NAME=value") added to its
    // environment; false when it did not start.
    bool StartProgram(const std::vector<std::string>& extraEnv = {});
    // The login window, once it shows.
    XWindowId WaitForLogin();
    // Waits (a minute at most) until a second goes by in which the program's
    // whole process tree uses next to no CPU: what it does on its own after a
    // step is done, and a teacher's input is not lost on a window that still
    // settles.
    void WaitUntilQuiet();
    // Clicks the first box of the connect code and types the code.
    void TypeCode(XWindowId login, const std::string& code);
    // The course page, once its page shows the "进入班级" button; 0 when not.
    XWindowId WaitForCoursePage();
    // Starts the program (with these variables added) and signs in with the
    // demo's connect code once its login window has settled; the course page.
    XWindowId StartToCoursePage(const std::vector<std::string>& extraEnv = {});
    // "进入班级" on the course page, clicked; the toolbar once it shows.
    XWindowId EnterClass(XWindowId coursePage);
    // The middle (on the screen) of what the course page's page shows in
    // this colour; nullopt when it shows nothing of it.
    std::optional<QPoint> FindOnPage(XWindowId coursePage, QRgb colour, int tolerance);
    // The hint box window, once it shows its panel.
    XWindowId WaitForBox(std::chrono::milliseconds timeout = kWait);
    // Clicks a point of the window that opens a hint box, again if the first
    // click went astray while the window settled; the box.
    XWindowId ClickForBox(XWindowId window, QPoint at);
    // "确定" on the warning box.
    void Agree(XWindowId box);
    // Waits until the window's bounding shape stays the same over a few
    // reads (an effect has ended, a panel is drawn); its rectangles.
    std::vector<QRect> SettledShape(XWindowId window);
    // A click at a point of the window.
    void ClickIn(XWindowId window, QPoint at);
    // The program's end, with its exit code.
    std::optional<int> WaitForExit();
    // What the program wrote to its error output so far (its debug lines).
    std::string ProgramOutput() const;

    classroom::ClassroomService service;
    TempDir home;
    TempDir config;
    ScopedRuntimeDir runtime;
    std::unique_ptr<PageBelow> desk;
    std::unique_ptr<ChildProgram> program;
};

// Where the toolbar's controls are, in its window, at 96 DPI.
inline constexpr QPoint kToolbarClose{452, 21};
inline constexpr QPoint kToolbarInteract{452, 84};
inline constexpr QSize kToolbarSize{500, 287};

}  // namespace bdtest
