// The page window on the offscreen platform: its creation and controls, the
// hit test, placement, the close confirmations and what it reports to the
// main dialog. Without a browser environment every browser creation fails,
// which shows the error box; the tests answer the boxes that open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <thread>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/container.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "tests/shell/page_window/frame_fixture.h"
#include "tests/support/temp_dir.h"

using namespace frametest;
using namespace bd::skin;
using bd::app::SC_CLOSE;
using bd::app::SC_MAXIMIZE;
using bd::app::SC_RESTORE;
using bd::app::VK_ESCAPE;
using bd::app::VK_F4;
using bd::app::WM_CLOSE;
using bd::app::WM_DISPLAYCHANGE;
using bd::app::WM_KEYDOWN;
using bd::app::WM_NCLBUTTONDBLCLK;
using bd::app::WM_SYSCOMMAND;
using bd::app::WM_SYSKEYDOWN;

namespace {

constexpr int kCoursePage = static_cast<int>(WM_SHOW_CONTENT);
constexpr int kClassEnd = static_cast<int>(WM_CLASS_END);
constexpr int kCourseList = static_cast<int>(WM_OPEN_COURSE_LIST);
constexpr int kClassroom = static_cast<int>(WM_OPEN_CLASSROOM);
constexpr int kScore = static_cast<int>(WM_OPEN_SCORE);
constexpr int kQrLogin = static_cast<int>(WM_OPEN_QR_LOGIN);
constexpr int kCodeLogin = static_cast<int>(WM_OPEN_CODE_LOGIN);

void Click(CFloatFrameWnd& window, const char* name) {
    auto* button = dynamic_cast<CButtonUI*>(window.FindControl(QString::fromUtf8(name)));
    ASSERT_NE(button, nullptr) << name;
    button->Activate();
}

bool Visible(CFloatFrameWnd& window, const char* name) {
    CControlUI* control = window.FindControl(QString::fromUtf8(name));
    return control != nullptr && control->IsVisible();
}

class PageWindowTest : public FrameTest {};

// ---- creation ------------------------------------------------------------

TEST_F(PageWindowTest, ShowsTheTeacherAndHisPicture) {
    bdtest::ScopedProgramFolder folder;
    QImage picture(55, 55, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    std::filesystem::create_directories(folder.dir().path() / "UserHeadPic");
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.str() + "UserHeadPic/77_55.png")));
    auto window = Make(kClassEnd);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FindControl("UserInfoBtn")->GetText(), QString::fromUtf8("王老师"));
    EXPECT_EQ(window->FindControl("userHeadImg")->GetBkImage(),
              QString::fromStdString(folder.str() + "UserHeadPic/77_55.png"));
    EXPECT_EQ(window->GetWindowClassName(), QStringLiteral("KestrelroomMainWnd"));
    EXPECT_FALSE(window->IsTopmost());
}

TEST_F(PageWindowTest, KeepsTheLayoutPictureWhenTheTeacherHasNone) {
    bdtest::ScopedProgramFolder folder;
    auto window = Make(kClassEnd);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FindControl("userHeadImg")->GetBkImage(), QStringLiteral("DefaultHead.png"));
}

TEST_F(PageWindowTest, StartModesPlaceTheWindow) {
    auto covering = Make(kClassEnd, [](CFloatFrameWnd& w) { w.SetOpenOptions(0, 2); });
    EXPECT_EQ(covering->GetWindowRect(), QRect(QPoint(0, 0), kScreen.size()));

    auto maximised = Make(kClassEnd, [](CFloatFrameWnd& w) { w.SetOpenOptions(0, 1); });
    maximised->ShowFrame(true, false);
    EXPECT_TRUE(WaitUntil([&] { return maximised->IsZoomed(); }));

    auto atStart = Make(kClassEnd, [](CFloatFrameWnd& w) { w.SetPageId(kClassEnd, true); });
    atStart->ShowFrame(true, false);
    EXPECT_TRUE(WaitUntil([&] { return atStart->IsZoomed(); }));
    EXPECT_TRUE(atStart->IsShown());
}

TEST_F(PageWindowTest, PagesWithoutAPageAreCentredAtTheLayoutSize) {
    auto window = Make(kClassEnd);
    const QRect r = window->GetWindowRect();
    EXPECT_EQ(r.size(), QSize(1200, 760));
    EXPECT_EQ(r.topLeft(), QPoint((kScreen.width() - 1200) / 2, (kScreen.height() - 760) / 2));
}

TEST_F(PageWindowTest, LayoutThatCannotBeBuiltEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The message box is answered, as the teacher would.
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box->close();
                }
            });
            MakeFrame(kClassEnd, QStringLiteral("NoSuchLayout.xml"), nullptr);
        },
        testing::ExitedWithCode(1), "");
}

// ---- titles --------------------------------------------------------------

TEST_F(PageWindowTest, TitleLabelShowsThePageTitle) {
    BoxAnswerer boxes;
    auto window = Make(kClassroom);
    CControlUI* label = window->FindControl("titleInfo");
    EXPECT_EQ(label->GetText(), QString::fromUtf8("课堂"));
    window->SetTitle(L"第三课");
    EXPECT_EQ(label->GetText(), QString::fromUtf8("第三课"));
    window->SetTitle(L"http://www.service.test/x");
    EXPECT_EQ(label->GetText(), QString::fromUtf8("课堂"));
    // A title from the browser's thread reaches the label on the window's.
    std::thread([&] { window->OnBrowserTitleChange(L"投票"); }).join();
    EXPECT_TRUE(WaitUntil([&] { return label->GetText() == QString::fromUtf8("投票"); }));
}

// ---- hit test ------------------------------------------------------------

struct HitCase {
    const char* name;
    QPoint point;  // client coordinates
    int expected;
};

class PageHitTest : public PageWindowTest, public testing::WithParamInterface<HitCase> {};

TEST_P(PageHitTest, EdgesResizeTheCaptionDragsButtonsClick) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    window->GetPaintManager().LayoutNow();
    const HitCase& c = GetParam();
    EXPECT_EQ(window->OnNcHitTest(window->mapToGlobal(c.point)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Points, PageHitTest,
                         testing::Values(HitCase{"top left", {1, 2}, HTTOPLEFT},
                                         HitCase{"top", {600, 1}, HTTOP},
                                         HitCase{"top right", {1197, 3}, HTTOPRIGHT},
                                         HitCase{"left", {2, 300}, HTLEFT},
                                         HitCase{"right", {1198, 300}, HTRIGHT},
                                         HitCase{"bottom left", {3, 758}, HTBOTTOMLEFT},
                                         HitCase{"bottom", {600, 757}, HTBOTTOM},
                                         HitCase{"bottom right", {1199, 759}, HTBOTTOMRIGHT},
                                         HitCase{"title", {600, 35}, HTCAPTION},
                                         HitCase{"title bar's left end", {10, 35}, HTCAPTION},
                                         HitCase{"last caption row", {600, 69}, HTCAPTION},
                                         HitCase{"content", {600, 70}, HTCLIENT},
                                         HitCase{"content middle", {600, 400}, HTCLIENT}),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST_F(PageWindowTest, ButtonsInTheCaptionTakeTheirPress) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    EXPECT_EQ(window->OnNcHitTest(CentreOf(*window, "maxbtn")), HTCLIENT);
    EXPECT_EQ(window->OnNcHitTest(CentreOf(*window, "UserInfoBtn")), HTCLIENT);
    EXPECT_EQ(window->OnNcHitTest(CentreOf(*window, "titleInfo")), HTCAPTION);
    EXPECT_EQ(window->OnNcHitTest(CentreOf(*window, "userHeadImg")), HTCAPTION);
}

TEST_F(PageWindowTest, MaximisedWindowHasNoEdges) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    window->showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return window->IsZoomed(); }));
    window->GetPaintManager().LayoutNow();
    EXPECT_EQ(window->OnNcHitTest(window->mapToGlobal(QPoint(1, 2))), HTCAPTION);
    EXPECT_EQ(window->OnNcHitTest(window->mapToGlobal(QPoint(1, 300))), HTCLIENT);
}

// ---- placement -----------------------------------------------------------

TEST_F(PageWindowTest, MoveFrameMakesTopmostUnlessTheStyleIsKept) {
    auto window = Make(kClassEnd);
    window->MoveFrame(nullptr, QRect(10, 20, 900, 600), true);
    EXPECT_EQ(window->GetWindowRect(), QRect(10, 20, 900, 600));
    EXPECT_FALSE(window->IsTopmost());
    auto other = Make(kClassEnd);
    window->MoveFrame(other.get(), QRect(30, 40, 800, 500), false);
    EXPECT_EQ(other->GetWindowRect(), QRect(30, 40, 800, 500));
    EXPECT_TRUE(other->IsTopmost());
    EXPECT_FALSE(window->IsTopmost());
}

// ---- messages ------------------------------------------------------------

TEST_F(PageWindowTest, ReportsDisplayChangesAndMaximiseRestoreToTheDialog) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    window->SendMessage(WM_DISPLAYCHANGE, 32, 0);
    window->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    window->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(main.Ids(), (std::vector<bd::app::UINT>{WM_DISPLAY_CHANGED, WM_KEEP_TOOLBAR_TOPMOST,
                                                      WM_KEEP_TOOLBAR_TOPMOST}));
}

TEST_F(PageWindowTest, MaxAndRestoreButtonsSwapAndSetTheStartMode) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    Click(*window, "maxbtn");
    EXPECT_TRUE(window->IsZoomed());
    EXPECT_FALSE(Visible(*window, "maxbtn"));
    EXPECT_TRUE(Visible(*window, "restorebtn"));
    EXPECT_EQ(window->StartMode(), 1);
    Click(*window, "restorebtn");
    EXPECT_FALSE(window->IsZoomed());
    EXPECT_TRUE(Visible(*window, "maxbtn"));
    EXPECT_FALSE(Visible(*window, "restorebtn"));
    EXPECT_EQ(window->StartMode(), 0);
    EXPECT_EQ(main.Ids(),
              (std::vector<bd::app::UINT>{WM_KEEP_TOOLBAR_TOPMOST, WM_KEEP_TOOLBAR_TOPMOST}));
}

TEST_F(PageWindowTest, CaptionDoubleClickMaximisesOnlyOrdinaryPages) {
    BoxAnswerer boxes;
    struct Case {
        int pageId;
        bool maximises;
    };
    for (const Case& c : {Case{kClassEnd, true}, Case{kCoursePage, false}, Case{kQrLogin, false},
                          Case{kClassroom, true}}) {
        auto window = Make(c.pageId);
        window->ShowFrame(true, false);
        window->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        Drain();
        EXPECT_EQ(window->IsZoomed(), c.maximises) << c.pageId;
    }
}

TEST_F(PageWindowTest, EscapeNeverClosesAPageWindow) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, true);
    BoxAnswerer boxes;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    window->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Drain();
    EXPECT_FALSE(window->IsDestroyed());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(main.Posts().empty());
}

TEST_F(PageWindowTest, HiddenButtonAppearsOnlyForAZeroLParam) {
    auto window = Make(kClassEnd);
    EXPECT_FALSE(Visible(*window, "hiddenbtn"));
    window->SendMessage(WM_SHOW_HIDDENBTN, 0, 5);
    EXPECT_FALSE(Visible(*window, "hiddenbtn"));
    window->FindControl("hiddenbtn")->SetEnabled(false);
    window->SendMessage(WM_SHOW_HIDDENBTN, 0, 0);
    EXPECT_TRUE(Visible(*window, "hiddenbtn"));
    EXPECT_TRUE(window->FindControl("hiddenbtn")->IsEnabled());
}

TEST_F(PageWindowTest, DpiChangeRescalesTheWindowToTheSuggestedPlace) {
    auto window = Make(kClassEnd);
    QRect suggested(20, 30, 1800, 1140);
    window->SendMessage(bd::app::WM_DPICHANGED, bd::app::MakeWParam(144, 144),
                        reinterpret_cast<bd::app::LPARAM>(&suggested));
    EXPECT_EQ(window->GetPaintManager().GetDPI(), 144);
    EXPECT_EQ(window->GetWindowRect(), suggested);
    EXPECT_EQ(window->GetPaintManager().GetCaptionRect().bottom(), 105);
}

// ---- close confirmations -------------------------------------------------

TEST_F(PageWindowTest, AltF4AsksOwnedByTheWindowAndClosesTheProgramOnAgreement) {
    BoxAnswerer boxes;
    auto window = Make(kClassroom);
    Drain();
    const size_t before = boxes.Boxes().size();  // the browser's error box
    main.Clear();
    boxes.Queue(Answer::Refuse);
    EXPECT_EQ(window->SendMessage(WM_SYSKEYDOWN, VK_F4, 0), 1);
    EXPECT_TRUE(main.Posts().empty());
    EXPECT_EQ(window->SendMessage(WM_SYSKEYDOWN, VK_F4, 0), 1);
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_CLOSE, 0, 0}}));
    ASSERT_EQ(boxes.Boxes().size(), before + 2);
    for (size_t i = before; i < boxes.Boxes().size(); ++i) {
        EXPECT_FALSE(boxes.Boxes()[i].error);
        EXPECT_EQ(boxes.Boxes()[i].text, QString::fromUtf8("确定关闭？"));
        EXPECT_EQ(boxes.Boxes()[i].owner, window.get());
    }
    // The agreement ended the class first.
    EXPECT_EQ(classEnds.load(), 1);
    EXPECT_FALSE(window->IsDestroyed());
}

TEST_F(PageWindowTest, WindowManagersCloseAsksLikeAltF4) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    BoxAnswerer boxes;
    boxes.Queue(Answer::Refuse);
    window->close();
    ASSERT_TRUE(WaitUntil([&] { return boxes.Boxes().size() == 1; }));
    Drain();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(main.Posts().empty());
}

TEST_F(PageWindowTest, CoursePageCloseAsksWithoutOwnerThenHidesAndClosesTheProgram) {
    BoxAnswerer boxes;
    auto window = Make(kCoursePage);
    window->ShowFrame(true, false);
    Drain();
    // The course page shows its minimise and close buttons.
    EXPECT_TRUE(Visible(*window, "minbtn"));
    EXPECT_TRUE(Visible(*window, "hiddenbtn"));
    main.Clear();
    boxes.Queue(Answer::Refuse);
    EXPECT_EQ(window->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsDestroyed());
    EXPECT_EQ(boxes.Boxes().back().owner, nullptr);
    EXPECT_EQ(boxes.Boxes().back().text, QString::fromUtf8("确定关闭？"));
    // A course page with a class and no course list to go back to: hidden,
    // and the program closes as the toolbar's close does.
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_CLOSE, 0, 0}}));
    EXPECT_EQ(window->PageId(), kCoursePage);
}

TEST_F(PageWindowTest, CoursePageWithoutClassTurnsIntoTheClassEnd) {
    for (bool courseList : {true, false}) {
        BoxAnswerer boxes;
        auto window = Make(kCoursePage, [&](CFloatFrameWnd& w) {
            if (courseList) {
                w.SetStartWithCourseList(true);
            } else {
                w.SetWithoutClass(1);
            }
        });
        window->ShowFrame(true, false);
        // Without class the course page has no close button of its own.
        EXPECT_EQ(Visible(*window, "hiddenbtn"), courseList);
        window->SendMessage(WM_SHOW_HIDDENBTN, 0, 0);
        main.Clear();
        Click(*window, "hiddenbtn");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->PageId(), kClassEnd);
        EXPECT_EQ(main.Posts(),
                  (std::vector<Post>{{WM_WINDOW_CLOSED, 1, kCourseList}, {WM_CLASS_END, 0, 0}}))
            << courseList;
    }
}

TEST_F(PageWindowTest, HiddenButtonOfAnyPageAsksWithoutOwnerAndHides) {
    auto window = Make(kClassEnd);
    window->ShowFrame(true, false);
    window->SendMessage(WM_SHOW_HIDDENBTN, 0, 0);
    BoxAnswerer boxes;
    Click(*window, "hiddenbtn");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(main.Posts().empty());
}

// ---- class end and the window's end --------------------------------------

TEST_F(PageWindowTest, SecondSwitchToClassEndWhileTheFirstPostsDoesNothing) {
    auto window = Make(kClassEnd);
    int nested = 0;
    main.onPost = [&](const Post&) {
        if (nested++ == 0) {
            window->SwitchToClassEnd();
        }
    };
    window->SwitchToClassEnd();
    EXPECT_EQ(main.Posts(),
              (std::vector<Post>{{WM_WINDOW_CLOSED, 1, kCourseList}, {WM_CLASS_END, 0, 0}}));
    main.onPost = {};
    // Once over, the switch can run again.
    window->SwitchToClassEnd();
    EXPECT_EQ(main.Posts().size(), 4u);
}

TEST_F(PageWindowTest, SwitchToClassEndWithoutDelegatePostsNothing) {
    auto window = MakeFrame(kClassEnd, LayoutFor(kClassEnd), nullptr);
    window->SwitchToClassEnd();
    EXPECT_EQ(window->PageId(), kClassEnd);
}

struct EndCase {
    const char* name;
    int pageId;
    bool withoutClass;
    bool courseSet;
    bool busy;
    bool asksForLogin;
};

class WindowEndTest : public PageWindowTest, public testing::WithParamInterface<EndCase> {};

TEST_P(WindowEndTest, ReportsItsEndAndAsksForTheLoginWhenNoCourseIsLeft) {
    const EndCase& c = GetParam();
    BoxAnswerer boxes;
    if (c.courseSet) {
        CourseContextRecord course;
        course.ctid = L"3";
        SetCourse(course);
    }
    auto window = Make(c.pageId, [&](CFloatFrameWnd& w) { w.SetWithoutClass(c.withoutClass); });
    window->SetBusyFlag(c.busy);
    Drain();
    main.Clear();
    window->Close();
    ASSERT_TRUE(WaitUntil([&] { return window->IsDestroyed(); }));
    std::vector<Post> expected{{WM_WINDOW_CLOSED, 0, c.pageId}};
    if (c.asksForLogin) {
        expected.push_back({WM_SHOW_LOGIN, 0, 0});
    }
    EXPECT_EQ(main.Posts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WindowEndTest,
    testing::Values(EndCase{"CourseList", kCourseList, false, false, false, true},
                    EndCase{"CourseListWithCourse", kCourseList, false, true, false, false},
                    EndCase{"CourseListBusy", kCourseList, false, false, true, false},
                    EndCase{"ClassEnd", kClassEnd, false, false, false, true},
                    EndCase{"CoursePageWithoutClass", kCoursePage, true, false, false, true},
                    EndCase{"CoursePage", kCoursePage, false, false, false, false},
                    EndCase{"Classroom", kClassroom, false, false, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- the login pages -----------------------------------------------------

TEST_F(PageWindowTest, LoginPagesColourTheirBottomAndGoByPageIdTwo) {
    struct Case {
        int pageId;
        std::uint32_t back;
        std::uint32_t space;
        const char* title;
    };
    for (const Case& c : {Case{kQrLogin, 0xFFFFFFFF, 0xFFFFFFFF, "扫码登录"},
                          Case{kCodeLogin, 0xFF1E1F3E, 0xFF1B1A39, "投屏码登录"}}) {
        BoxAnswerer boxes;
        auto window = Make(c.pageId);
        EXPECT_EQ(window->PageId(), 2);
        EXPECT_EQ(window->FindControl("userOtherLoginReturn")->GetBkColor(), c.back);
        EXPECT_EQ(window->FindControl("userOtherLoginSpaceLayout")->GetBkColor(), c.space);
        EXPECT_EQ(window->FindControl("titleInfo")->GetText(), QString::fromUtf8(c.title));
        EXPECT_FALSE(Visible(*window, "userHeadPicCtrl"));
        main.Clear();
        Click(*window, "userOtherLoginReturn");
        EXPECT_EQ(main.Posts(),
                  (std::vector<Post>{{WM_WINDOW_CLOSED, 0, kQrLogin}, {WM_SHOW_LOGIN, 0, 0}}));
    }
}

TEST_F(PageWindowTest, FailedBrowserShowsTheErrorBoxAndTheWindowStays) {
    BoxAnswerer boxes;
    auto window = Make(kCourseList);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].error);
    EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
    EXPECT_EQ(boxes.Boxes()[0].text, QString::fromUtf8("创建网页失败！"));
    EXPECT_FALSE(window->LoadUrl(L"http://main.test/"));
    EXPECT_FALSE(window->ReloadPage());
    EXPECT_EQ(window->ResizeClientWnd(70), 0);
    EXPECT_EQ(window->FindControl("titleInfo")->GetText(), QString::fromUtf8("选择课程"));
}

// ---- the score page ------------------------------------------------------

TEST_F(PageWindowTest, ScorePageIsPreparedOnAWorkerAndSizedWhenItArrives) {
    BoxAnswerer boxes;
    auto window = Make(kScore);
    window->move(40, 50);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Boxes().empty(); }));
    EXPECT_EQ(window->FindControl("titleInfo")->GetText(), QString::fromUtf8("评分"));
    EXPECT_FALSE(Visible(*window, "LoadingWait"));
    EXPECT_EQ(window->GetWindowRect(), QRect(40, 50, 1200, 700));
}

// ---- full screen ---------------------------------------------------------

TEST_F(PageWindowTest, CoursePageGoesFullScreenAndBack) {
    BoxAnswerer boxes;
    auto window = Make(kCoursePage);
    window->ShowFrame(true, false);
    window->MoveFrame(nullptr, QRect(100, 100, 1000, 700), true);
    auto* border = dynamic_cast<CContainerUI*>(window->FindControl("BorderLayout"));
    ASSERT_NE(border, nullptr);

    window->SendMessage(WM_FULLSCREEN_OFF, 0, 0);  // already windowed: nothing
    EXPECT_TRUE(window->IsWindowed());
    EXPECT_EQ(window->GetWindowRect(), QRect(100, 100, 1000, 700));

    window->SendMessage(WM_FULLSCREEN_ON, 0, 0);
    EXPECT_FALSE(window->IsWindowed());
    EXPECT_FALSE(Visible(*window, "TitleBar"));
    EXPECT_EQ(border->GetInset(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(border->GetBorderSize(), 0);
    EXPECT_EQ(window->GetWindowRect(), QRect(QPoint(0, 0), kScreen.size()));
    EXPECT_EQ(window->SavedRect().size(), QSize(1000, 700));

    window->SendMessage(WM_FULLSCREEN_ON, 0, 0);  // already full screen: nothing
    EXPECT_FALSE(window->IsWindowed());

    window->SendMessage(WM_FULLSCREEN_OFF, 0, 0);
    EXPECT_TRUE(window->IsWindowed());
    EXPECT_TRUE(Visible(*window, "TitleBar"));
    EXPECT_EQ(border->GetInset(), QMargins(1, 0, 1, 1));
    EXPECT_EQ(border->GetBorderSize(), 1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->GetWindowRect(),
              QRect((area.width() - 1000) / 2, (area.height() - 700) / 2, 1000, 700));
}

TEST_F(PageWindowTest, OnlyTheCoursePageGoesFullScreen) {
    BoxAnswerer boxes;
    auto window = Make(kClassroom);
    const QRect before = window->GetWindowRect();
    window->SendMessage(WM_FULLSCREEN_ON, 0, 0);
    EXPECT_TRUE(window->IsWindowed());
    EXPECT_TRUE(Visible(*window, "TitleBar"));
    EXPECT_EQ(window->GetWindowRect(), before);
}

// ---- the browser's reports -----------------------------------------------

TEST_F(PageWindowTest, BrowserReportsBecomeMessages) {
    BoxAnswerer boxes;
    auto window = Make(kCoursePage, [](CFloatFrameWnd& w) {
        w.SetStartWithCourseList(true);
        w.SetWithoutClass(1);
    });
    main.Clear();
    std::thread([&] {
        window->OnBrowserNotify(static_cast<int>(WM_LOAD_COOKIES));
        window->OnBrowserCloseKey();
        window->OnShowMainUI(L"5", L"6");
    }).join();
    EXPECT_EQ(main.Ids(),
              (std::vector<bd::app::UINT>{WM_LOAD_COOKIES, WM_CONFIRM_CLOSE, WM_OPEN_TOOLBAR}));
    const CourseContextRecord course = CourseContext.Copy();
    EXPECT_EQ(course.courseid, L"5");
    EXPECT_EQ(course.classid, L"6");
    EXPECT_FALSE(window->StartWithCourseList());
    EXPECT_FALSE(window->WithoutClass());

    main.Clear();
    window->OnQuitShareScreen();
    EXPECT_EQ(main.Posts(),
              (std::vector<Post>{{WM_WINDOW_CLOSED, 1, kCourseList}, {WM_CLASS_END, 0, 0}}));
    EXPECT_EQ(window->PageId(), kClassEnd);
}

TEST_F(PageWindowTest, BrowserFullScreenRequestReachesTheWindow) {
    BoxAnswerer boxes;
    auto window = Make(kCoursePage);
    window->ShowFrame(true, false);
    std::thread([&] { window->OnBrowserFullScreen(1); }).join();
    EXPECT_TRUE(WaitUntil([&] { return !window->IsWindowed(); }));
    window->OnBrowserFullScreen(0);
    EXPECT_TRUE(WaitUntil([&] { return window->IsWindowed(); }));
}

TEST_F(PageWindowTest, BackToTheCourseListForgetsTheClass) {
    BoxAnswerer boxes;
    auto window = Make(kClassroom);
    CourseContextRecord course;
    course.courseid = L"1";
    course.classid = L"2";
    course.ctid = L"3";
    course.planid = L"4";
    course.objectid = L"5";
    course.fileupdate = L"6";
    course.version = L"7";
    course.courseBeginUrl = L"http://main.test/course/begin?x=1";
    SetCourse(course);
    window->SendMessage(WM_COURSE_LIST_NOTIFY, 0, 0);
    const CourseContextRecord after = CourseContext.Copy();
    CourseContextRecord expected = course;
    expected.ClearClassFields();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(window->FindControl("titleInfo")->GetText(), QString::fromUtf8("选择课程"));
}

}  // namespace
