// Escape typed on a real X server into the toolbar and into a page window:
// neither closes, asks anything, or reports to the main dialog.
#include <X11/keysym.h>

#include <QTest>
#include <QWindow>

#include "common/app_messages.h"
#include "tests/shell/page_window/frame_fixture.h"
#include "tests/support/key_counter.h"
#include "tests/support/x_desktop.h"

using namespace frametest;

namespace {

TEST_F(FrameTest, EscapeInTheToolbarOrAPageWindowChangesNothing) {
    bdtest::XPeer peer;
    ASSERT_TRUE(peer.ok());
    for (const int pageId : {static_cast<int>(WM_OPEN_TOOLBAR), static_cast<int>(WM_CLASS_END)}) {
        SCOPED_TRACE(pageId);
        auto window = Make(pageId);
        ASSERT_NE(window, nullptr);
        window->ShowFrame(true, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        BoxAnswerer boxes;
        main.Clear();
        // One at a time, so that none reads as a held key.
        for (int i = 0; i < 3; ++i) {
            bdtest::KeyCounter escape(Qt::Key_Escape);
            peer.PressKey(window->winId(), XK_Escape);
            ASSERT_TRUE(WaitUntil([&] { return escape.releases() == 1; }));
        }
        Drain();
        EXPECT_FALSE(window->IsDestroyed());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_TRUE(main.Posts().empty());
    }
}

}  // namespace
