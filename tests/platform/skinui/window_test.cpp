// The window base: creation, closing by every route, modal runs, messages by
// handle, timers, the hit test and DPI changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <thread>

#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "tests/platform/skinui/skin_fixture.h"

using namespace bd::skin;
using bd::app::WM_CLOSE;
using bd::app::WM_SYSCOMMAND;
using bd::app::WM_SYSKEYDOWN;
using skintest::RecordingWindow;

namespace {

const char* kWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="300,200" caption="0,0,0,40" sizebox="4,4,4,4">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="title" height="40">
      <Label name="titleText" width="100"/>
      <Button name="minbtn" width="30"/>
      <Control/>
    </HorizontalLayout>
    <Button name="body" height="60"/>
    <Control/>
  </VerticalLayout>
</Window>)";

class Window : public skintest::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        WriteLayout(QStringLiteral("Window.xml"), QString::fromUtf8(kWindow));
    }
    std::unique_ptr<RecordingWindow> Make() {
        auto w = std::make_unique<RecordingWindow>(QStringLiteral("Window.xml"));
        EXPECT_TRUE(w->Create(nullptr, QStringLiteral("w"), 0, 0));
        return w;
    }
};

TEST_F(Window, CloseEndsTheModalRunWithItsCodeAndFinalMessageComesOnce) {
    auto w = Make();
    QTimer::singleShot(0, w.get(), [&] { w->Close(7); });
    EXPECT_EQ(w->ShowModal(), 7);
    EXPECT_TRUE(w->IsDestroyed());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->finalMessages, 1);
    // Later messages do nothing, and a second close changes nothing.
    w->messages.clear();
    w->Close(8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->messages.empty());
    EXPECT_EQ(w->finalMessages, 1);
}

TEST_F(Window, PostsFromWorkersArriveAndPostsToAGoneWindowAreDropped) {
    auto w = Make();
    const bd::app::Handle handle = w->GetHWND();
    std::thread worker([handle] { bd::app::PostMessage(handle, bd::app::WM_USER + 5, 11, 22); });
    worker.join();
    QTRY_VERIFY(!w->messages.empty() && w->messages.back().id == bd::app::WM_USER + 5);
    EXPECT_EQ(w->messages.back().wParam, 11u);
    EXPECT_EQ(w->messages.back().lParam, 22);
    w.reset();
    EXPECT_FALSE(bd::app::IsLive(handle));
    EXPECT_FALSE(bd::app::PostMessage(handle, bd::app::WM_USER + 5, 0, 0));
    QCoreApplication::processEvents();
}

TEST_F(Window, AWindowManagerCloseTakesTheAltF4Path) {
    auto w = Make();
    w->ShowWindow();
    w->close();  // what the window manager's close button does
    QTRY_VERIFY(w->IsDestroyed());
    const auto ids = w->MessageIds();
    auto at = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    ASSERT_LT(at(WM_SYSKEYDOWN), static_cast<long>(ids.size()));
    EXPECT_LT(at(WM_SYSKEYDOWN), at(WM_SYSCOMMAND));
    EXPECT_LT(at(WM_SYSCOMMAND), at(WM_CLOSE));
    EXPECT_EQ(w->messages[static_cast<size_t>(at(WM_SYSKEYDOWN))].wParam, bd::app::VK_F4);
}

TEST_F(Window, AWindowThatSwallowsAltF4RefusesEveryOutsideClose) {
    auto w = Make();
    w->swallow.insert(WM_SYSKEYDOWN);
    w->ShowWindow();
    w->close();
    QTest::keyClick(w.get(), Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->IsDestroyed());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->finalMessages, 0);
}

TEST_F(Window, EscapeClosesNothing) {
    auto w = Make();
    w->ShowWindow();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->IsDestroyed());
}

TEST_F(Window, ModalRunDisablesTheOwnerUntilItEnds) {
    QWidget owner;
    owner.show();
    RecordingWindow w(QStringLiteral("Window.xml"));
    ASSERT_TRUE(w.Create(&owner, QString(), 0, 0));
    bool ownerDisabledDuringRun = false;
    QTimer::singleShot(0, &w, [&] {
        ownerDisabledDuringRun = !owner.isEnabled();
        w.Close(1);
    });
    w.ShowModal();
    EXPECT_TRUE(ownerDisabledDuringRun);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(Window, TimersArriveAsTimerMessagesById) {
    auto w = Make();
    w->SetTimer(3, 1);
    QTRY_VERIFY(!w->messages.empty() && w->messages.back().id == bd::app::WM_TIMER);
    EXPECT_EQ(w->messages.back().wParam, 3u);
    w->KillTimer(3);
}

TEST_F(Window, HitTestDragsByTheCaptionButNotByItsButtonsAndResizesAtTheEdges) {
    auto w = Make();
    w->move(0, 0);
    w->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto hit = [&](int x, int y) { return w->OnNcHitTest(w->mapToGlobal(QPoint(x, y))); };
    EXPECT_EQ(hit(50, 20), HTCAPTION);  // over the title label
    EXPECT_EQ(hit(115, 20), HTCLIENT);  // over "minbtn"
    EXPECT_EQ(hit(50, 80), HTCLIENT);   // below the caption
    EXPECT_EQ(hit(1, 1), HTTOPLEFT);
    EXPECT_EQ(hit(298, 100), HTRIGHT);
    EXPECT_EQ(hit(150, 198), HTBOTTOM);
    EXPECT_EQ(hit(299, 199), HTBOTTOMRIGHT);
    EXPECT_TRUE(WindowImplBase::IsClientClass(QStringLiteral("editui")));
    EXPECT_FALSE(WindowImplBase::IsClientClass(QStringLiteral("LabelUI")));
}

TEST_F(Window, MinButtonMinimisesThroughTheLibrarysClickHandling) {
    auto w = Make();
    w->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->messages.clear();
    QTest::mouseClick(w->FindControl(QStringLiteral("minbtn")), Qt::LeftButton);
    ASSERT_FALSE(w->messages.empty());
    EXPECT_EQ(w->messages.back().id, WM_SYSCOMMAND);
    EXPECT_EQ(w->messages.back().wParam, bd::app::SC_MINIMIZE);
}

TEST_F(Window, DpiChangeRescalesToTheSuggestedRectangle) {
    auto w = Make();
    EXPECT_EQ(w->FindControl(QStringLiteral("body"))->GetPos(), QRect(0, 40, 300, 60));
    QRect suggested(0, 0, 600, 400);
    w->SendMessage(bd::app::WM_DPICHANGED, bd::app::MakeWParam(192, 192),
                   reinterpret_cast<bd::app::LPARAM>(&suggested));
    w->GetPaintManager().LayoutNow();
    EXPECT_EQ(w->GetPaintManager().GetDPI(), 192);
    EXPECT_EQ(w->size(), QSize(600, 400));
    EXPECT_EQ(w->FindControl(QStringLiteral("body"))->GetPos(), QRect(0, 80, 600, 120));
}

TEST_F(Window, TopmostChangeKeepsAShownWindowShownInPlace) {
    auto w = Make();
    w->move(40, 30);
    w->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QRect before = w->geometry();
    w->SetTopmost(true);
    EXPECT_TRUE(w->IsTopmost());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), before);
}

}  // namespace
