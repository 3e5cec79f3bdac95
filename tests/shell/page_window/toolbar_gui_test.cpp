// The floating toolbar on the offscreen platform: its size and place at each
// DPI, the groups that fold out one at a time, folding the bar, the buttons'
// page ids and the confirmations before it closes the program or the class's
// computers.
#include <gtest/gtest.h>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "shell/controls/anim_layout.h"
#include "tests/shell/page_window/frame_fixture.h"
#include "tests/support/temp_dir.h"

using namespace frametest;
using namespace bd::skin;
using bd::app::WM_CLOSE;
using bd::app::WM_KILLFOCUS;

namespace {

constexpr int kToolbar = static_cast<int>(WM_OPEN_TOOLBAR);

// Holds a toolbar that has been created but not shown. Showing it is what folds the groups, so
// InteractLayout is still open when a test begins; tests that need it folded call CollapseGroups
// first. Presses go through Click or ClickNamed, and what the toolbar reports is read from main's
// recorded posts.
class ToolbarTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        toolbar = Make(kToolbar);
        ASSERT_NE(toolbar, nullptr);
    }
    void TearDown() override {
        toolbar.reset();
        FrameTest::TearDown();
    }
    // Activates the control directly, without mouse or hit test. A failed ASSERT leaves only this
    // function, and the calling test goes on.
    void Click(const char* name) {
        auto* button = dynamic_cast<CButtonUI*>(toolbar->FindControl(QString::fromUtf8(name)));
        ASSERT_NE(button, nullptr) << name;
        button->Activate();
    }
    // A click on a control of that name, for the names a layout may provide.
    void ClickNamed(const char* name) {
        // The button belongs to no layout and lives only for this call, so the toolbar can
        // recognise it by its name alone.
        CButtonUI button;
        button.SetName(QString::fromUtf8(name));
        TNotifyUI msg;
        msg.sType = kNotifyClick;
        msg.pSender = &button;
        toolbar->Notify(msg);
    }
    // False for a missing control as well as for a hidden one.
    bool Visible(const char* name) {
        CControlUI* control = toolbar->FindControl(QString::fromUtf8(name));
        return control != nullptr && control->IsVisible();
    }
    // The class id alone is enough for the activity buttons; the rest of the record stays at its
    // defaults.
    void WithClass() {
        CourseContextRecord course;
        course.classid = L"22";
        SetCourse(course);
    }
    std::unique_ptr<CFloatFrameWnd> toolbar;
};

TEST_F(ToolbarTest, IsBuiltFromItsLayoutWithAnimatedGroups) {
    EXPECT_NE(dynamic_cast<AnimLayout*>(toolbar->FindControl("MainLayout")), nullptr);
    EXPECT_NE(dynamic_cast<AnimLayout*>(toolbar->FindControl("InteractLayout")), nullptr);
    EXPECT_NE(dynamic_cast<AnimLayout*>(toolbar->FindControl("CoursewareLayout")), nullptr);
    EXPECT_TRUE(toolbar->IsTopmost());
    EXPECT_TRUE(toolbar->GetPaintManager().IsTransparent());
    EXPECT_TRUE(Visible("MainLayout"));
    EXPECT_FALSE(Visible("minMainUI"));
    // Hidden in this layout, so the tests of the courseware group make the button visible before
    // they click it.
    EXPECT_FALSE(Visible("CoursewareAnimaBtn"));
    for (const char* name :
         {"SignIn", "SelectStudent", "FastAnswer", "Vote", "StartTalking", "PPT", "Quit"}) {
        EXPECT_EQ(toolbar->FindControl(QString::fromUtf8(name))->GetClass(),
                  QStringLiteral("OptionUI"))
            << name;
    }
}

TEST_F(ToolbarTest, OpeningFoldsTheGroupsAway) {
    EXPECT_TRUE(Visible("InteractLayout"));
    toolbar->ShowFrame(true, false);
    // The folding comes some time after ShowFrame, so it is polled for.
    EXPECT_TRUE(WaitUntil([&] { return !Visible("InteractLayout"); }));
    EXPECT_TRUE(Visible("MainLayout"));
}

TEST_F(ToolbarTest, GroupButtonOpensAndThenClosesItsGroup) {
    // Without this the group would still be open from the layout, and the first click would close
    // it.
    toolbar->CollapseGroups();
    Click("InteractAnimaBtn");
    EXPECT_TRUE(Visible("InteractLayout"));
    Click("InteractAnimaBtn");
    EXPECT_FALSE(Visible("InteractLayout"));
    EXPECT_TRUE(main.Posts().empty());
}

TEST_F(ToolbarTest, AtMostOneGroupIsOpen) {
    toolbar->CollapseGroups();
    toolbar->FindControl("CoursewareAnimaBtn")->SetVisible(true);
    Click("InteractAnimaBtn");
    Click("CoursewareAnimaBtn");
    // Opening one group closes the other at once; both directions are tried without a wait in
    // between.
    EXPECT_FALSE(Visible("InteractLayout"));
    EXPECT_TRUE(Visible("CoursewareLayout"));
    Click("InteractAnimaBtn");
    EXPECT_TRUE(Visible("InteractLayout"));
    EXPECT_FALSE(Visible("CoursewareLayout"));
}

TEST_F(ToolbarTest, LosingTheFocusFoldsTheOpenGroupAndKeepsTheBar) {
    toolbar->CollapseGroups();
    Click("InteractAnimaBtn");
    toolbar->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(Visible("InteractLayout"));
    EXPECT_TRUE(Visible("MainLayout"));
}

TEST_F(ToolbarTest, MoreLeavesTheOpenGroupOpen) {
    toolbar->CollapseGroups();
    Click("InteractAnimaBtn");
    Click("MoreAnimaBtn");
    EXPECT_TRUE(Visible("InteractLayout"));
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_ACTION_MORE, 0, 0}}));
}

TEST_F(ToolbarTest, FoldButtonsSwitchBetweenTheBarAndTheRoundButton) {
    Click("InteractAnimaBtn");
    Click("minMainLayoutBtn");
    EXPECT_FALSE(Visible("MainLayout"));
    EXPECT_TRUE(Visible("minMainUI"));
    EXPECT_FALSE(Visible("InteractLayout"));
    Click("minlogoBtn");
    EXPECT_TRUE(Visible("MainLayout"));
    EXPECT_FALSE(Visible("minMainUI"));
    Click("minMainLayoutBtn");
    // A second way back to the bar, besides the round button used above.
    Click("maxMainLayoutBtn");
    EXPECT_TRUE(Visible("MainLayout"));
    EXPECT_FALSE(Visible("minMainUI"));
}

struct ActionCase {
    const char* button;
    bd::app::UINT id;
};

class ToolbarActionTest : public ToolbarTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(ToolbarActionTest, ActivityButtonsPostTheirIdAndCloseTheirGroup) {
    // Needed for the post: without a class, SignIn only closes its group, as the test after this
    // one shows.
    WithClass();
    toolbar->CollapseGroups();
    Click("InteractAnimaBtn");
    ASSERT_TRUE(Visible("InteractLayout"));
    Click(GetParam().button);
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{GetParam().id, 0, 0}}));
    EXPECT_FALSE(Visible("InteractLayout"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ToolbarActionTest,
                         testing::Values(ActionCase{"SignIn", WM_ACTION_SIGN},
                                         ActionCase{"SelectStudent", WM_ACTION_PICK},
                                         ActionCase{"FastAnswer", WM_ACTION_ANSWER},
                                         ActionCase{"Vote", WM_ACTION_VOTE},
                                         ActionCase{"StartTalking", WM_ACTION_DISCUSS}),
                         [](const auto& param) { return std::string(param.param.button); });

TEST_F(ToolbarTest, SignInWithoutAClassOnlyClosesTheGroup) {
    // Makes sure that the group is open to begin with, or the check after the click would pass
    // without proving anything.
    ASSERT_TRUE(Visible("InteractLayout"));
    Click("SignIn");
    EXPECT_FALSE(Visible("InteractLayout"));
    EXPECT_TRUE(main.Posts().empty());
}

TEST_F(ToolbarTest, SlidesButtonClosesTheCoursewareGroup) {
    toolbar->FindControl("CoursewareAnimaBtn")->SetVisible(true);
    Click("CoursewareAnimaBtn");
    // No class is set here, so unlike signing in, the slides button posts without one.
    Click("PPT");
    EXPECT_FALSE(Visible("CoursewareLayout"));
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_ACTION_PPT, 0, 0}}));
    main.Clear();
    Click("Quit");  // no handler
    EXPECT_TRUE(main.Posts().empty());
}

TEST_F(ToolbarTest, ButtonsOtherLayoutsMayProvidePostTheirIds) {
    const ActionCase cases[] = {{"Mark", WM_OPEN_SCORE},          {"Test", WM_OPEN_TEST},
                                {"Class", WM_OPEN_CLASS},         {"SkyClould", WM_OPEN_SKYCLOUD},
                                {"ClassRoom", WM_OPEN_CLASSROOM}, {"PPTAnimaBtn", WM_ACTION_PPT}};
    for (const ActionCase& c : cases) {
        main.Clear();
        ClickNamed(c.button);
        EXPECT_EQ(main.Posts(), (std::vector<Post>{{c.id, 0, 0}})) << c.button;
    }
    // Groups that the layout lacks are left alone.
    for (const char* name : {"StudentAnimaBtn", "ResourceAnimaBtn"}) {
        main.Clear();
        ClickNamed(name);
        EXPECT_TRUE(main.Posts().empty()) << name;
    }
}

TEST_F(ToolbarTest, CloseButtonAsksWithoutOwnerAndClosesTheProgramOnAgreement) {
    BoxAnswerer boxes;
    // Only the first box is refused. The second has no queued answer and gets the answerer's
    // default, which has to be agreement for the close to be posted.
    boxes.Queue(Answer::Refuse);
    Click("CloseBtn");
    EXPECT_TRUE(main.Posts().empty());
    Click("CloseBtn");
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_CLOSE, 0, 0}}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text, QString::fromUtf8("确定关闭？"));
        EXPECT_EQ(box.owner, nullptr);
    }
    // Two boxes but one class end: refusing leaves the class running. The toolbar survives as
    // well, since it only posts the close to the main dialog.
    EXPECT_EQ(classEnds.load(), 1);
    EXPECT_FALSE(toolbar->IsDestroyed());
}

TEST_F(ToolbarTest, ShutDownAsksOwnedByTheToolbar) {
    BoxAnswerer boxes;
    boxes.Queue(Answer::Refuse);
    ClickNamed("ShutDown");
    EXPECT_TRUE(main.Posts().empty());
    ClickNamed("ShutDown");
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_SHUTDOWN_CLIENTS, 0, 0}}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString::fromUtf8("您确定要关闭所有客户端的计算机？"));
    EXPECT_EQ(boxes.Boxes()[0].owner, toolbar.get());
    // This question does not end the class.
    EXPECT_EQ(classEnds.load(), 0);
}

TEST_F(ToolbarTest, HitTestIsTrueToThePicture) {
    toolbar->ShowFrame(true, false);
    // The folding that follows ShowFrame has to be over before the click, or it would close the
    // group that the click opens.
    ASSERT_TRUE(WaitUntil([&] { return !Visible("InteractLayout"); }));  // window init
    Click("InteractAnimaBtn");
    // The hit test depends on where the controls lie, so the layout changed by the click is
    // brought up to date first.
    toolbar->GetPaintManager().LayoutNow();
    // Takes window coordinates and maps them to the screen, which is what OnNcHitTest expects.
    // CentreOf already gives screen coordinates and is passed on unmapped.
    auto hit = [&](QPoint p) { return toolbar->OnNcHitTest(toolbar->mapToGlobal(p)); };
    for (const char* name :
         {"CloseBtn", "InteractAnimaBtn", "MoreAnimaBtn", "SignIn", "Vote", "minMainLayoutBtn"}) {
        EXPECT_EQ(toolbar->OnNcHitTest(CentreOf(*toolbar, name)), HTCLIENT) << name;
    }
    // The bar's and the open group's background drag; where nothing is drawn
    // the press is no part of the toolbar.
    const std::pair<QPoint, int> points[] = {
        {{452, 5}, HTCAPTION}, {{420, 240}, HTCAPTION}, {{200, 52}, HTCAPTION},
        {{5, 5}, HTNOWHERE},   {{100, 5}, HTNOWHERE},   {{200, 250}, HTNOWHERE},
        {{30, 90}, HTNOWHERE}, {{499, 150}, HTNOWHERE},
    };
    for (const auto& [p, expected] : points) {
        EXPECT_EQ(hit(p), expected) << p.x() << "," << p.y();
    }
    // Folded, the bar's place below the round button is empty.
    Click("minMainLayoutBtn");
    toolbar->GetPaintManager().LayoutNow();
    EXPECT_EQ(toolbar->OnNcHitTest(CentreOf(*toolbar, "minlogoBtn")), HTCLIENT);
    EXPECT_EQ(hit({452, 200}), HTNOWHERE);
    EXPECT_EQ(hit({200, 52}), HTNOWHERE);
}

TEST_F(ToolbarTest, CollapseGroupsIsForTheToolbarOnly) {
    BoxAnswerer boxes;
    auto page = Make(static_cast<int>(WM_CLASS_END));
    page->CollapseGroups();
    EXPECT_TRUE(page->FindControl("contentInfoLayout")->IsVisible());
}

TEST_F(ToolbarTest, WithoutItsGroupButtonsTheToolbarStopsSettingUp) {
    bdtest::TempDir dir;
    // This layout has the named buttons but no MainLayout, InteractLayout or CoursewareLayout.
    // Creation still succeeds, while the user button stays without text and the window stays at
    // the origin.
    dir.Write("Bar.xml",
              "<Window size=\"300,200\"><VerticalLayout>"
              "<Button name=\"InteractAnimaBtn\"/><Button name=\"CoursewareAnimaBtn\"/>"
              "<Button name=\"UserInfoBtn\"/><VerticalLayout name=\"contentInfoLayout\"/>"
              "</VerticalLayout></Window>");
    bd::skin::SkinResources::SetRoot(QString::fromStdString(dir.path().string()));
    auto bar = MakeFrame(kToolbar, QStringLiteral("Bar.xml"), &main);
    // Restored before the first assertion, so that a failure cannot leave later tests reading from
    // the temporary directory.
    bd::skin::SkinResources::SetRoot(QString());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->FindControl("UserInfoBtn")->GetText().isEmpty());
    EXPECT_EQ(bar->GetWindowRect().topLeft(), QPoint(0, 0));
}

// ---- DPI -----------------------------------------------------------------

class ToolbarDpiTest : public FrameTest, public testing::WithParamInterface<int> {};

TEST_P(ToolbarDpiTest, ScalesAndDocksAtTheRightEdge) {
    SetDpi(GetParam());
    auto bar = Make(kToolbar);
    ASSERT_NE(bar, nullptr);
    // Integer division rounds down: at 120 DPI the size is 625 x 358, from 358.75.
    const QSize size(500 * GetParam() / 96, 287 * GetParam() / 96);
    EXPECT_EQ(bar->GetWindowRect().size(), size);
    EXPECT_EQ(bar->Dpi(), GetParam());
    // Zoom starts at 192 DPI and counts whole multiples of 96: 191 gives 0, 192 gives 2 and 288
    // gives 3.
    EXPECT_EQ(bar->ZoomLevel(), GetParam() >= 192 ? GetParam() / 96 : 0.0);
    bar->ShowFrame(true, false);
    bar->DockRight(bar.get(), 20, 0);
    // The margin of 20 scales with the DPI, to 30 at 144. A top of 0 means vertically centred.
    const int x = kScreen.width() - 20 * GetParam() / 96 - size.width();
    EXPECT_EQ(bar->GetWindowRect().topLeft(), QPoint(x, (kScreen.height() - size.height()) / 2));
    EXPECT_TRUE(bar->IsTopmost());
    // A null first argument docks to the same edge. The top of 40 is taken as it is, without
    // scaling, at each DPI tested.
    bar->DockRight(nullptr, 20, 40);
    EXPECT_EQ(bar->GetWindowRect().topLeft(), QPoint(x, 40));
}

// 191 and 192 lie on either side of the step at which zoom begins.
INSTANTIATE_TEST_SUITE_P(Dpis, ToolbarDpiTest, testing::Values(96, 120, 144, 168, 191, 192, 288));

}  // namespace
