// The floating toolbar on a real X server, without and with a compositing
// manager, created as the main dialog creates it (owned by the dialog's
// window, docked at the right edge): what lies below shows and takes the
// mouse wherever the toolbar draws nothing, folded or not; its drawn parts
// drag it; it is its owner's transient without a taskbar entry.
#include <gtest/gtest.h>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/dpi.h"
#include "shell/page_window/float_frame_page.h"
#include "skin/skin_assets.h"
#include "tests/shell/page_window/frame_test_support.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/event_wait.h"

using namespace bdtest;

namespace {

// The toolbar's window at 96 DPI on the 1280 x 800 screen: 20 from the right
// edge, vertically centred.
const QRect kToolbar(1280 - 20 - 500, (800 - 287) / 2, 500, 287);

class ToolbarDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        InitSkinAssets();
        bd::skin::SetDpiProvider([] { return 96; });
        CurrentUser.Replace({77, L"王老师"});
        dialog.winId();
        bar = std::make_unique<CFloatFramePage>(&main);
        bar->SetSkinFile(L"Kestrelroom.xml");
        bar->SetPageId(static_cast<int>(WM_OPEN_TOOLBAR), false);
        ASSERT_TRUE(bar->Create(&dialog, L""));
        bar->DockRight(20, 0);
        bar->ShowFrame(true, false);
        // Shown, and its groups folded away at once.
        ASSERT_TRUE(WaitForScreen(At(452, 5), [](QRgb c) { return !Near(c, kPageColour); }));
        ASSERT_TRUE(WaitForScreen(At(200, 52), [](QRgb c) { return Near(c, kPageColour); }));
    }
    void TearDown() override {
        bar.reset();
        frametest::Drain();
        CurrentUser.Replace({});
        bd::skin::SetDpiProvider({});
        DesktopTest::TearDown();
    }
    static QPoint At(int x, int y) { return kToolbar.topLeft() + QPoint(x, y); }
    XWindowId BarWindow() const { return bar->window()->winId(); }
    QPoint CentreOf(const char* name) const { return frametest::CentreOf(*bar->window(), name); }

    QWidget dialog;
    frametest::RecordingDelegate main;
    std::unique_ptr<CFloatFramePage> bar;
};

// Points of the window rectangle where the unfolded bar draws nothing, and
// points of the bar's own background.
const QPoint kEmpty[] = {{5, 5},   {100, 5},   {200, 52},  {200, 150}, {200, 250},
                         {30, 90}, {405, 150}, {499, 150}, {300, 286}};
const QPoint kBarBackground[] = {{452, 5}, {420, 240}, {452, 280}};

TEST_P(ToolbarDesktopTest, WhatLiesBelowShowsAroundTheBar) {
    EXPECT_EQ(peer->Geometry(BarWindow()), kToolbar);
    for (QPoint p : kEmpty) {
        EXPECT_TRUE(Near(peer->Pixel(At(p.x(), p.y())), kPageColour))
            << p.x() << "," << p.y() << ": " << std::hex << peer->Pixel(At(p.x(), p.y()));
    }
    for (QPoint p : kBarBackground) {
        EXPECT_FALSE(Near(peer->Pixel(At(p.x(), p.y())), kPageColour)) << p.x() << "," << p.y();
    }
}

TEST_P(ToolbarDesktopTest, PressesAroundTheBarReachThePageAndDragNothing) {
    std::size_t presses = page->Presses().size();
    peer->Drag(At(200, 150), At(0, 50));
    EXPECT_TRUE(WaitForPressOnPage(presses, At(200, 150)));
    for (QPoint p : {QPoint(100, 200), QPoint(30, 90), QPoint(499, 150)}) {
        presses = page->Presses().size();
        peer->Click(At(p.x(), p.y()));
        EXPECT_TRUE(WaitForPressOnPage(presses, At(p.x(), p.y()))) << p.x() << "," << p.y();
    }
    EXPECT_EQ(peer->Geometry(BarWindow()), kToolbar);
    EXPECT_TRUE(main.Posts().empty());
}

TEST_P(ToolbarDesktopTest, ItsDrawnPartsDragIt) {
    const std::size_t presses = page->Presses().size();
    peer->Drag(At(420, 240), At(220, 140));
    const QRect moved = kToolbar.translated(-200, -100);
    EXPECT_TRUE(WaitUntil([&] { return peer->Geometry(BarWindow()) == moved; }))
        << peer->Geometry(BarWindow()).x() << "," << peer->Geometry(BarWindow()).y();
    EXPECT_EQ(page->Presses().size(), presses);
    // The page shows where the bar was.
    EXPECT_TRUE(WaitForScreen(At(452, 5), [](QRgb c) { return Near(c, kPageColour); }));
}

TEST_P(ToolbarDesktopTest, FoldedTheBarsPlaceShowsAndPassesThePage) {
    peer->Click(CentreOf("minMainLayoutBtn"));
    ASSERT_TRUE(WaitForScreen(At(452, 200), [](QRgb c) { return Near(c, kPageColour); }));
    std::size_t presses = page->Presses().size();
    peer->Click(At(452, 200));
    EXPECT_TRUE(WaitForPressOnPage(presses, At(452, 200)));
    // The round button is there, and unfolds the bar.
    EXPECT_FALSE(Near(peer->Pixel(At(452, 40)), kPageColour));
    presses = page->Presses().size();
    peer->Click(CentreOf("minlogoBtn"));
    EXPECT_TRUE(WaitForScreen(At(452, 200), [](QRgb c) { return !Near(c, kPageColour); }));
    EXPECT_EQ(page->Presses().size(), presses);
}

TEST_P(ToolbarDesktopTest, OpenGroupIsDrawnAndTakesItsPresses) {
    peer->Click(CentreOf("InteractAnimaBtn"));
    ASSERT_TRUE(WaitForScreen(At(200, 52), [](QRgb c) { return !Near(c, kPageColour); }));
    const std::size_t presses = page->Presses().size();
    peer->Click(At(200, 52));
    peer->Click(At(200, 250));
    EXPECT_TRUE(WaitForPressOnPage(presses, At(200, 250)));
    EXPECT_EQ(page->Presses().size(), presses + 1);
}

TEST_P(ToolbarDesktopTest, IsTheDialogsTransientWithoutATaskbarEntry) {
    auto owned = [&] {
        const auto state = peer->NetWmState(BarWindow());
        return peer->TransientFor(BarWindow()) == dialog.winId() &&
               std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR") != state.end();
    };
    EXPECT_TRUE(owned());
    // Still so after the dialog has made it topmost again, and after a
    // minimise and restore.
    bar->MakeTopmost();
    bar->window()->showMinimized();
    bar->Restore();
    EXPECT_TRUE(WaitUntil([&] { return bar->window()->isVisible() && owned(); }));
}

TEST_P(ToolbarDesktopTest, AWindowWithoutOwnerKeepsItsTaskbarEntry) {
    CFloatFramePage course(&main);
    course.SetSkinFile(L"ContentFrame.xml");
    course.SetPageId(static_cast<int>(WM_CLASS_END), false);
    ASSERT_TRUE(course.Create(nullptr, L"课程"));
    course.ShowFrame(true, false);
    const XWindowId id = course.window()->winId();
    ASSERT_TRUE(WaitUntil([&] { return peer->Geometry(id).isValid(); }));
    EXPECT_EQ(peer->TransientFor(id), 0ul);
    const auto state = peer->NetWmState(id);
    EXPECT_EQ(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ToolbarDesktopTest, testing::Bool(), DesktopRunName);

}  // namespace
