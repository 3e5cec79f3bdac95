// The page windows with a real embedded browser against the local classroom
// service: the page of each page id, the browser's place below the title bar,
// the course page's functions run from workers, full screen, the score page,
// the return to the course list and what the pages' scripts report.
#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <thread>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dpi.h"
#include "platform/sys/text_convert.h"
#include "platform/web/browser.h"
#include "tests/common/local_service_settings.h"
#include "tests/shell/page_window/frame_fixture.h"
#include "tools/classroom-service/classroom_service.h"

using namespace frametest;

namespace {

// Points the program's settings at a classroom service run by the test and stores a course whose
// ids reappear in the pages' queries. Tests get borrowed window pointers from Open, while the
// windows list owns the windows until TearDown. Page loads and scripts finish asynchronously, so
// the tests poll with WaitUntil and then read the service's request log, the title label or the
// browser's geometry.
class PageWebTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(service.Start());
        ServiceSettings settings = bdtest::SettingsFor(service.BaseUrl());
        settings.serviceDomain = ".service.test";
        SetServiceSettings(settings);
        CourseContextRecord course;
        // These values are traced through the tests: 11 and 22 come back in most queries under
        // differing parameter names, 33 comes back as ktId, and version 5 has to survive the
        // return to the course list.
        course.courseid = L"11";
        course.classid = L"22";
        course.ctid = L"33";
        course.version = L"5";
        course.courseBeginUrl =
            Utf8ToWide(service.BaseUrl() + "/course/begin?courseId=11&classId=22");
        SetCourse(course);
    }
    void TearDown() override {
        // The windows go while the fixture's state is still up. Left to the destructor, they would
        // be destroyed only after FrameTest::TearDown had run.
        windows.clear();
        Drain();
        FrameTest::TearDown();
    }

    // A shown window of the page id whose browser has loaded a page.
    CFloatFrameWnd* Open(int pageId, const std::function<void(CFloatFrameWnd&)>& setup = {}) {
        // A null result of Make stays in the list, and the caller has to check for it. Later calls
        // may reallocate the vector, but that moves only the unique_ptrs, so window pointers
        // handed out earlier stay valid.
        windows.push_back(Make(pageId, setup));
        CFloatFrameWnd* window = windows.back().get();
        if (window == nullptr) {
            return nullptr;
        }
        window->ShowFrame(true, false);
        // "Not loading" is also true before a load has begun, so a title is required as well. The
        // result is checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        const bool loaded = WaitUntil([&] {
            bd::web::Browser* b = BrowserOf(window);
            return b != nullptr && !b->page()->title().isEmpty() && !b->page()->isLoading();
        });
        EXPECT_TRUE(loaded) << pageId;
        return window;
    }
    // Null while the client or its main browser does not exist yet. Open polls through that state;
    // Place dereferences the result and so needs a window whose browser is there.
    static bd::web::Browser* BrowserOf(CFloatFrameWnd* window) {
        return window->BrowserClient() != nullptr ? window->BrowserClient()->GetMainBrowser()
                                                  : nullptr;
    }
    // The query of the last request to a path ("" when none came).
    std::string LastQuery(const std::string& path) const {
        // A request for "/course/begin?courseId=11&classId=22" gives "courseId=11&classId=22". A
        // last request without a query gives "" just as no request does, so a test that must prove
        // a page was not asked for looks at Requests itself.
        const auto requests = service.Requests(path);
        if (requests.empty()) {
            return {};
        }
        const std::string& target = requests.back().target;
        const size_t q = target.find('?');
        return q == std::string::npos ? std::string() : target.substr(q + 1);
    }
    static QString Title(CFloatFrameWnd* window) {
        return window->FindControl("titleInfo")->GetText();
    }
    // The browser's place in the window (client coordinates).
    static QRect Place(CFloatFrameWnd* window) { return BrowserOf(window)->geometry(); }
    // Lists the fn parameter of each logged call. Comparing the whole list catches a missing,
    // doubled or misplaced call, not just an absent name.
    std::vector<std::string> PageCalls() const {
        std::vector<std::string> calls;
        for (const auto& r : service.Requests("/page-call")) {
            calls.push_back(r.Param("fn"));
        }
        return calls;
    }

    // Declared before the windows, so that it is destroyed after them.
    classroom::ClassroomService service;
    std::vector<std::unique_ptr<CFloatFrameWnd>> windows;
};

TEST_F(PageWebTest, CoursePageShowsTheCourseBeginPageBelowTheTitleBar) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LastQuery("/course/begin"), "courseId=11&classId=22");
    EXPECT_TRUE(window->BrowserClient()->courseBeginSeen);
    EXPECT_EQ(window->BrowserClient()->interceptMode(), 0);
    EXPECT_EQ(Title(window), QString::fromUtf8("课程"));
    const QSize size = window->GetClientRect().size();
    // The browser keeps 1 pixel free at the left, right and bottom and starts 70 down, hence width
    // - 2 and height - 70 - 1. The 900 x 650 window further down therefore gives 898 x 579.
    ASSERT_TRUE(WaitUntil([&] {
        return Place(window) == QRect(1, 70, size.width() - 2, size.height() - 71);
    })) << Place(window).x()
        << "," << Place(window).y() << " " << Place(window).width() << "x"
        << Place(window).height();
    // Each new size fits the browser again.
    window->MoveFrame(nullptr, QRect(0, 0, 900, 650), true);
    EXPECT_TRUE(WaitUntil([&] { return Place(window) == QRect(1, 70, 898, 579); }));
}

TEST_F(PageWebTest, CoursePageStartingWithTheCourseListShowsTheList) {
    // The flag is handed in through the setup function because Open returns only after the first
    // page has loaded. The empty log for the begin page shows that the list comes instead of it,
    // not after it.
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT),
                                  [](CFloatFrameWnd& w) { w.SetStartWithCourseList(true); });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LastQuery("/course/getTeachCourse"), "from=2");
    EXPECT_TRUE(service.Requests("/course/begin").empty());
}

TEST_F(PageWebTest, PageFunctionsRunInTheCoursePageFromWorkers) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT));
    ASSERT_NE(window, nullptr);
    using Call = int (CFloatFrameWnd::*)();
    const std::pair<Call, const char*> calls[] = {
        {&CFloatFrameWnd::OpenMore, "openMore"},
        {&CFloatFrameWnd::PrepareAddAnswer, "prepareAddAnswer"},
        {&CFloatFrameWnd::ShowPptBox, "show_pptBox"},
        {&CFloatFrameWnd::AddPickActivity, "addPickActivity"},
        {&CFloatFrameWnd::AddSignActivityGesture, "addSignActivityGesture"},
        {&CFloatFrameWnd::PrepareAddDiscuss, "prepareAddDiscuss"},
        {&CFloatFrameWnd::PrepareAddVote, "prepareAddVote"},
    };
    // Grows by one name per round and is compared in full, so each function has to reach the page
    // exactly once and before the next one is called.
    std::vector<std::string> expected;
    for (const auto& [call, name] : calls) {
        int result = 0;
        // The join blocks the main thread for as long as the call runs, so a page function that
        // waited for the main thread's event loop would hang here. Result is read only after the
        // join and needs no lock. The init capture is there because C++17 lambdas cannot capture a
        // structured binding directly.
        std::thread([&, call = call] { result = (window->*call)(); }).join();
        EXPECT_EQ(result, 1);
        expected.push_back(name);
        EXPECT_TRUE(WaitUntil([&] { return PageCalls() == expected; })) << name;
    }
}

TEST_F(PageWebTest, PageFunctionShowsAHiddenCoursePageFirst) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT));
    ASSERT_NE(window, nullptr);
    window->ShowFrame(false, false);
    // The join does not run the main thread's event loop, so both the showing of the window and
    // the script's effect are polled for afterwards.
    std::thread([&] { window->PrepareAddVote(); }).join();
    EXPECT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    EXPECT_TRUE(
        WaitUntil([&] { return PageCalls() == std::vector<std::string>{"prepareAddVote"}; }));
}

TEST_F(PageWebTest, PageAsksForFullScreenAndBack) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT));
    ASSERT_NE(window, nullptr);
    // Gives the window a known size before full screen, against which the way back is checked.
    window->MoveFrame(nullptr, QRect(50, 60, 1000, 700), true);
    window->BrowserClient()->ExecuteScript(L"cef.fullScreen(1)");
    ASSERT_TRUE(WaitUntil([&] { return !window->IsWindowed(); }));
    EXPECT_EQ(window->GetWindowRect(), QRect(QPoint(0, 0), kScreen.size()));
    // In full screen the browser gets the whole window: neither the 1 pixel border nor the 70 for
    // the title bar is left out.
    EXPECT_TRUE(WaitUntil([&] { return Place(window) == QRect(QPoint(0, 0), kScreen.size()); }));
    EXPECT_FALSE(window->FindControl("TitleBar")->IsVisible());
    // A new size in full screen keeps the browser at the top.
    window->MoveFrame(nullptr, QRect(0, 0, 1280, 800), true);
    EXPECT_TRUE(WaitUntil([&] { return Place(window) == QRect(0, 0, 1280, 800); }));

    window->BrowserClient()->ExecuteScript(L"cef.fullScreen(0)");
    ASSERT_TRUE(WaitUntil([&] { return window->IsWindowed(); }));
    // The size from before full screen returns, not the 1280 x 800 set in the meantime. The
    // browser gets its margins back too: 1000 - 2 = 998 wide and 700 - 71 = 629 high.
    EXPECT_EQ(window->GetWindowRect().size(), QSize(1000, 700));
    EXPECT_TRUE(WaitUntil([&] { return Place(window) == QRect(1, 70, 998, 629); }));
    EXPECT_TRUE(window->FindControl("TitleBar")->IsVisible());
}

TEST_F(PageWebTest, ScorePageOpensOnceItIsPrepared) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_OPEN_SCORE));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LastQuery("/active/prepareAddScore"), "courseId=11&classId=22");
    EXPECT_EQ(window->GetWindowRect().size(), QSize(1200, 700));
    EXPECT_FALSE(window->FindControl("LoadingWait")->IsVisible());
    // The page's own title replaces "评分".
    EXPECT_TRUE(WaitUntil([&] { return Title(window) == QString::fromUtf8("评分页"); }));
}

TEST_F(PageWebTest, ReturnToTheCourseListForgetsTheClass) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_OPEN_CLASSROOM));
    ASSERT_NE(window, nullptr);
    window->SendMessage(WM_COURSE_LIST_NOTIFY, 0, 0);
    // Read without waiting, so the mode has to change while the message is being handled. The
    // request for the list may come later and is polled for.
    EXPECT_EQ(window->BrowserClient()->interceptMode(), 1);
    EXPECT_TRUE(WaitUntil([&] { return LastQuery("/course/getTeachCourse") == "from=2"; }));
    // One copy serves all four checks. The course, class and ctid are emptied, whereas the version
    // is kept.
    const CourseContextRecord course = CourseContext.Copy();
    EXPECT_TRUE(course.courseid.empty());
    EXPECT_TRUE(course.classid.empty());
    EXPECT_TRUE(course.ctid.empty());
    EXPECT_EQ(course.version, L"5");
    EXPECT_TRUE(WaitUntil([&] { return Title(window) == QString::fromUtf8("选择课程"); }));
}

TEST_F(PageWebTest, PagesOfTheirIdsWithTheirSizesAndModes) {
    FirstActivityServer = 1;
    struct Case {
        int pageId;
        const char* path;
        std::string query;
        QSize size;  // empty: the layout's
        int mode;
    };
    // The same stored ids appear under each page's own parameter names: course 11 is courseId or
    // moocId, class 22 is classId or clazzid.
    const Case cases[] = {
        {static_cast<int>(WM_OPEN_CLASSROOM), "/classroomActive/teachList",
         "courseId=11&classId=22&ktId=33&uid=77&version=5", QSize(1300, 700), 3},
        {static_cast<int>(WM_OPEN_CLASS), "/mycourse/teachercourse",
         "moocId=11&clazzid=22&edit=true", QSize(1500, 960), 0},
        {static_cast<int>(WM_OPEN_COURSE_LIST), "/course/getTeachCourse", "from=2",
         QSize(1200, 760), 1},
        {static_cast<int>(WM_OPEN_CODE_LOGIN), "/", "", QSize(900, 640), 0},
    };
    // The windows of earlier rounds stay open until TearDown, so each page is also checked with
    // the others still there.
    for (const Case& c : cases) {
        CFloatFrameWnd* window = Open(c.pageId);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(LastQuery(c.path), c.query) << c.pageId;
        EXPECT_EQ(window->GetWindowRect().size(), c.size) << c.pageId;
        EXPECT_EQ(window->BrowserClient()->interceptMode(), c.mode) << c.pageId;
    }
}

TEST_F(PageWebTest, QrScanPageLeavesRoomForItsBottomPart) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_OPEN_QR_LOGIN));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PageId(), 2);
    const QSize size = window->GetClientRect().size();
    // The page is told a width one less than the browser's own and the same height. With a client
    // area of 900 x 640 the query would say 897 and 491 (640 - 1 - 70 - 78), and the browser would
    // measure 898 x 491.
    EXPECT_EQ(LastQuery("/cloudscanlogin"),
              "mobiletip=%E7%99%BB%E5%BD%95&width=" + std::to_string(size.width() - 3) +
                  "&height=" + std::to_string(size.height() - 1 - 70 - 78));
    EXPECT_TRUE(WaitUntil(
        [&] { return Place(window) == QRect(1, 70, size.width() - 2, size.height() - 78 - 71); }));
}

TEST_F(PageWebTest, PageTitlesReachTheTitleLabel) {
    CFloatFrameWnd* window = Open(static_cast<int>(WM_OPEN_CLASSROOM));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->LoadUrl(Utf8ToWide(service.BaseUrl() + "/pages/titled")));
    EXPECT_TRUE(WaitUntil([&] { return Title(window) == QString::fromUtf8("课堂标题"); }));
    ASSERT_TRUE(window->ReloadPage());
    // The title is the same after a reload and would prove nothing, so the second request in the
    // log is what counts.
    EXPECT_TRUE(WaitUntil([&] { return service.Requests("/pages/titled").size() == 2; }));
}

TEST_F(PageWebTest, PageScriptsEnterAClassAndEndTheProjection) {
    // Both flags are set here so that the test can see showMainUI reset them.
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT), [](CFloatFrameWnd& w) {
        w.SetStartWithCourseList(true);
        w.SetWithoutClass(1);
    });
    ASSERT_NE(window, nullptr);
    main.Clear();
    window->BrowserClient()->ExecuteScript(L"cef.showMainUI('5', '6')");
    // Only the post is waited for. The ids and flags are read straight after it, so they must have
    // been changed by the time it is recorded.
    ASSERT_TRUE(WaitUntil([&] { return !main.Posts().empty(); }));
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_OPEN_TOOLBAR, 0, 0}}));
    EXPECT_EQ(CourseContext.Copy().courseid, L"5");
    EXPECT_EQ(CourseContext.Copy().classid, L"6");
    EXPECT_FALSE(window->StartWithCourseList());
    EXPECT_FALSE(window->WithoutClass());

    main.Clear();
    window->BrowserClient()->ExecuteScript(L"cef.closeScreen()");
    // Waits for both posts, as a check for a non-empty list could pass between them. Their order
    // matters too: the closed window is reported before the end of the class.
    ASSERT_TRUE(WaitUntil([&] { return main.Posts().size() == 2; }));
    EXPECT_EQ(main.Posts(), (std::vector<Post>{{WM_WINDOW_CLOSED, 1, WM_OPEN_COURSE_LIST},
                                               {WM_CLASS_END, 0, 0}}));
    EXPECT_EQ(window->PageId(), static_cast<int>(WM_CLASS_END));
}

// ---- the page's scale ----------------------------------------------------

struct ScaleCase {
    int dpi;
    double factor;  // DPI / 96, times 1.2 to the zoom level
};

// Measures the scale from inside the page: the browser's width in window pixels divided by the
// page's own viewport width has to equal the case's factor. At a factor of 1.5, a browser 900 wide
// should report about 600.
class PageScaleTest : public PageWebTest, public testing::WithParamInterface<ScaleCase> {
protected:
    // What the page itself finds its viewport to be.
    static int InnerWidth(CFloatFrameWnd* window) {
        // runJavaScript returns before the page has answered, so -1 marks "no answer yet" and any
        // width from 0 up ends the wait.
        int width = -1;
        BrowserOf(window)->page()->runJavaScript(QStringLiteral("window.innerWidth"),
                                                 [&](const QVariant& v) { width = v.toInt(); });
        EXPECT_TRUE(WaitUntil([&] { return width >= 0; }));
        return width;
    }
    // The zoom set at an address change reaches the page a little later.
    static bool PageWidthComesTo(CFloatFrameWnd* window, double expected) {
        // Asks the page afresh in each poll and keeps the last answer for the failure message. For
        // an expected 600, 582 to 618 passes; one zoom level changes the width by a factor of 1.2,
        // so a wrong level still fails.
        int last = -1;
        const bool reached = WaitUntil([&] {
            last = InnerWidth(window);
            return std::abs(last - expected) <= expected * 0.03;
        });
        EXPECT_TRUE(reached) << "the page says " << last << ", not about " << expected;
        return reached;
    }
};

TEST_P(PageScaleTest, PagesScaleWithTheirWindow) {
    SetDpi(GetParam().dpi);
    CFloatFrameWnd* window = Open(static_cast<int>(WM_SHOW_CONTENT));
    ASSERT_NE(window, nullptr);
    // The browser's area and its place below the title bar scale with the DPI.
    const QSize size = window->GetClientRect().size();
    // The title bar's height scales, to 105 at 144 DPI and 140 at 192, but the 1 pixel border does
    // not.
    const int top = 70 * GetParam().dpi / 96;
    ASSERT_TRUE(WaitUntil(
        [&] { return Place(window) == QRect(1, top, size.width() - 2, size.height() - top - 1); }));
    const double expected = Place(window).width() / GetParam().factor;
    EXPECT_TRUE(PageWidthComesTo(window, expected));

    // The same after the address changes, to another origin too.
    std::string other = service.BaseUrl() + "/course/getTeachCourse?from=2";
    // The same service under another host name. Chromium keeps zoom per host, so the new page
    // shows whether the zoom is set again. The replaced address is nine characters long and must
    // occur in the base URL, or replace throws.
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    window->LoadUrl(Utf8ToWide(other));
    // The old page is not loading either until the navigation starts, so the host has to have
    // changed as well.
    ASSERT_TRUE(WaitUntil([&] {
        return BrowserOf(window)->url().host() == QStringLiteral("localhost") &&
               !BrowserOf(window)->page()->isLoading();
    }));
    EXPECT_TRUE(PageWidthComesTo(window, expected));
}

// Below 192 DPI the zoom level is 0 and the factor is plain DPI / 96. At 192 the level is 2, so
// the scale of 2 is multiplied by 1.2 squared, 1.44.
INSTANTIATE_TEST_SUITE_P(Dpis, PageScaleTest,
                         testing::Values(ScaleCase{96, 1.0}, ScaleCase{144, 1.5},
                                         ScaleCase{192, 2.0 * 1.44}),
                         [](const auto& param) { return std::to_string(param.param.dpi); });

}  // namespace
