// Qt's own dialogs in the real program speak Chinese whatever the locale:
// under LANG=C the course page's download opens the save dialog, whose title
// and labels are read as another client reads them (its window's name, the
// texts on the screen).
#include <gtest/gtest.h>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/app/lesson_desktop_fixture.h"

namespace bdtest {
namespace {

// How the page shows a link.
constexpr QRgb kLinkColour = 0xFF0000EE;

class QtDialogsDesktopTest : public LessonDesktopTest {};

TEST_P(QtDialogsDesktopTest, TheSaveDialogOfADownloadIsInChineseUnderTheCLocale) {
    const XWindowId coursePage = StartToCoursePage({"LANG=C", "LC_ALL=C", "LANGUAGE="});
    ASSERT_NE(coursePage, 0u) << ProgramOutput();
    // The page's "lesson.pdf".
    const std::optional<QPoint> link = FindOnPage(coursePage, kLinkColour, 40);
    ASSERT_TRUE(link.has_value());
    XWindowId dialog = 0;
    for (int attempt = 0; attempt < 3 && dialog == 0; ++attempt) {
        peer->Click(*link);
        dialog = peer->WaitForWindow("另存为", std::chrono::seconds(20));
    }
    ASSERT_NE(dialog, 0u) << ProgramOutput();
    for (const char* label : {"查找范围：", "文件类型："}) {
        EXPECT_TRUE(peer->WaitForText(dialog, QString::fromUtf8(label), kWait)) << label;
    }
    peer->PressKey(dialog, kKeyEscape);
    EXPECT_TRUE(peer->WaitUntilGone(dialog, kWait));
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, kWait), bd::sys::CloseResult::Closed);
    EXPECT_EQ(WaitForExit(), std::optional<int>(0)) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktop, QtDialogsDesktopTest, testing::Values(false), DesktopRunName);

}  // namespace
}  // namespace bdtest
