// The main dialog's page ids and page jobs with recording windows: which
// window each page id opens and how, reuse and closing per kind, the toolbar
// kept on top, and the release of window objects when windows report their end.
#include <gtest/gtest.h>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/app/messages.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/dialog/dialog_fixture.h"

namespace bdtest {
namespace {

// The expected parent of a page window, named by role because the widgets do not exist yet when a
// table is written; OwnerOf turns it into the widget.
enum class Owner { Dialog, Companion, None };

// One page id with the window it has to open. `docked` chooses between two exclusive placements: a
// docked window has to sit at (20, 0) and not be centred, the others have to be centred.
struct RouteCase {
    unsigned id;
    FrameSlot slot;
    const wchar_t* layout;
    const wchar_t* title;
    Owner owner;
    bool maximised;
    bool docked;
};

// The dialog is built in SetUp, before a test body runs, so a Configure.ini written in a test only
// reaches what the dialog reads later on.
class PageJobsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        MakeDialog();
    }
    QWidget* OwnerOf(Owner owner) const {
        switch (owner) {
            case Owner::Dialog:
                return dialog_->window();
            case Owner::Companion:
                return companion_.get();
            case Owner::None:
                return nullptr;
        }
        // Reached only by a value outside the enumeration; it gives every path a result.
        return nullptr;
    }
    RecordingLoginFrame* ShowLogin() {
        dialog_->ShowLoginWindow(false);
        return Login();
    }
};

TEST_F(PageJobsTest, EachPageIdOpensItsWindowInItsSlot) {
    const RouteCase cases[] = {
        {WM_OPEN_TOOLBAR, FrameSlot::Toolbar, L"Kestrelroom.xml", L"", Owner::Dialog, false, true},
        {WM_OPEN_CLASS, FrameSlot::ClassCoursePage, L"ContentFrame.xml", L"课程", Owner::Companion,
         true, false},
        {WM_OPEN_COURSE_LIST, FrameSlot::CourseList, L"ContentFrame.xml", L"选择课程", Owner::None,
         true, false},
        {WM_OPEN_CLASSROOM, FrameSlot::Classroom, L"ContentFrame.xml", L"课堂", Owner::Companion,
         true, false},
        {WM_SHOW_CONTENT, FrameSlot::CoursePage, L"ContentFrame.xml", L"课程", Owner::None, true,
         false},
        {WM_OPEN_SCORE, FrameSlot::Score, L"ContentFrame.xml", L"评分", Owner::Companion, true,
         false},
        {WM_OPEN_QR_LOGIN, FrameSlot::QrLoginPage, L"ContentFrameEx.xml", L"扫码登录",
         Owner::Companion, false, false},
        {WM_OPEN_CODE_LOGIN, FrameSlot::CodeLoginPage, L"ContentFrameEx.xml", L"投屏码登录",
         Owner::Companion, false, false},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Each round starts without windows. Otherwise a window left open would be brought back
        // instead of a new one made, and pages[0] would not belong to this id.
        dialog_->CloseClassWindows(false);
        script_.pages.clear();
        Send(c.id);
        EXPECT_EQ(dialog_->currentPageId(), static_cast<int>(c.id));
        ASSERT_EQ(script_.pages.size(), 1u);
        RecordingPageFrame* frame = Slot(c.slot);
        // The one frame that was made has to be the one in the expected slot, so a window filed
        // under the wrong slot fails here.
        ASSERT_EQ(frame, script_.pages[0].get());
        EXPECT_EQ(frame->skinFile, c.layout);
        EXPECT_EQ(frame->title, c.title);
        EXPECT_EQ(frame->pageId, static_cast<int>(c.id));
        EXPECT_EQ(frame->maximiseAtStart, c.maximised);
        EXPECT_EQ(frame->owner, OwnerOf(c.owner));
        EXPECT_TRUE(frame->created);
        EXPECT_TRUE(frame->shown);
        // Pages are shown without taking the focus.
        EXPECT_FALSE(frame->tookFocus);
        if (c.docked) {
            EXPECT_EQ(frame->docked, std::make_pair(20, 0));
            EXPECT_FALSE(frame->centred);
        } else {
            EXPECT_TRUE(frame->centred);
        }
    }
}

TEST_F(PageJobsTest, PageIdsWithoutAWindowOpenNothing) {
    // Handling these ids must neither make a page frame nor start the modal loop. The last two are
    // plain numbers and behave the same way.
    for (unsigned id : {WM_OPEN_SKYCLOUD, WM_OPEN_QUESTION, WM_OPEN_TEST, WM_OPEN_QUICK_ANSWER,
                        WM_SHUTDOWN_CLIENTS, WM_DISPLAY_CHANGED, 4824u, 4825u}) {
        SCOPED_TRACE(id);
        Send(id);
    }
    EXPECT_TRUE(script_.pages.empty());
    EXPECT_FALSE(dialog_->IsModalRunning());
}

TEST_F(PageJobsTest, ASecondRequestBringsTheWindowBackInsteadOfOpeningAnother) {
    Send(WM_OPEN_CLASS);
    RecordingPageFrame* frame = Slot(FrameSlot::ClassCoursePage);
    ASSERT_NE(frame, nullptr);
    Send(WM_OPEN_CLASS);
    EXPECT_EQ(frame->broughtToTop, 1);
    EXPECT_EQ(frame->restores, 0);
    // A minimised window takes the other path: it is restored, and the count of being brought to
    // the top stays at 1.
    frame->iconic = true;
    Send(WM_OPEN_CLASS);
    EXPECT_EQ(frame->restores, 1);
    EXPECT_EQ(frame->broughtToTop, 1);
    EXPECT_EQ(script_.pages.size(), 1u);

    // The toolbar is never brought forward: a second request leaves it.
    Send(WM_OPEN_TOOLBAR);
    Send(WM_OPEN_TOOLBAR);
    // The class page from above and one toolbar; a second toolbar would make it three.
    EXPECT_EQ(script_.pages.size(), 2u);
    EXPECT_EQ(Slot(FrameSlot::Toolbar)->broughtToTop, 0);
}

TEST_F(PageJobsTest, ShowContentOpensTheCoursePageWithTheRecordAndClosesLoginAndList) {
    RecordingLoginFrame* login = ShowLogin();
    ASSERT_NE(login, nullptr);
    Send(WM_OPEN_COURSE_LIST);
    RecordingPageFrame* list = Slot(FrameSlot::CourseList);
    ASSERT_NE(list, nullptr);

    PageRecord record{1, 1, 30, 40};
    // The record travels in wParam and the action code in lParam, so 30 and 40 have to arrive as
    // the list position and 8 as the pending action.
    Send(WM_SHOW_CONTENT, PageRecordParam(record), 8);
    RecordingPageFrame* course = Slot(FrameSlot::CoursePage);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->pendingAction, 8);
    EXPECT_EQ(course->startMode, 0);
    EXPECT_EQ(course->startWithCourseList, 1);
    EXPECT_EQ(course->listX, 30);
    EXPECT_EQ(course->listY, 40);
    EXPECT_EQ(course->withoutClass, 1);
    EXPECT_EQ(dialog_->pageRecord(), record);
    // The dialog has already let go of the login window here; it can still be read because the
    // script holds a reference.
    EXPECT_TRUE(login->closedBySignIn);
    EXPECT_EQ(login->closeRequests, 1);
    EXPECT_EQ(dialog_->LoginFrame(), nullptr);
    EXPECT_EQ(list->closeRequests, 1);
    EXPECT_EQ(Slot(FrameSlot::CourseList), nullptr);
}

TEST_F(PageJobsTest, ShowContentWithTheCoursePageOpenShowsItsButtonAndRefreshesTheCookies) {
    CourseContextRecord context;
    context.courseBeginUrl = L"http://127.0.0.1:9/course/begin?courseId=1";
    CourseContext.Replace(context);
    // A first request with an empty record and action code 0 opens the page, so the request below
    // finds it open.
    Send(WM_SHOW_CONTENT, PageRecordParam({}), 0);
    RecordingPageFrame* course = Slot(FrameSlot::CoursePage);
    ASSERT_NE(course, nullptr);
    // The 5 differs from the 0 the page was opened with, so an action code wrongly taken over
    // would show.
    Send(WM_SHOW_CONTENT, 0, 5);
    EXPECT_EQ(script_.pages.size(), 1u);
    ASSERT_EQ(course->Posted().size(), 1u);
    EXPECT_EQ(course->Posted()[0].id, WM_SHOW_HIDDENBTN);
    EXPECT_EQ(course->Posted()[0].lParam, 0);
    // One visit over both requests, made for the begin address of the known course.
    ASSERT_EQ(script_.cookieVisits.size(), 1u);
    EXPECT_EQ(script_.cookieVisits[0].url, "http://127.0.0.1:9/course/begin?courseId=1");
    EXPECT_EQ(script_.cookieVisits[0].kind, 1);
    // The action code of a request for an open page is not used.
    EXPECT_EQ(course->pendingAction, 0);
}

TEST_F(PageJobsTest, CourseListClosesTheLoginPagesAndTakesItsPosition) {
    RecordingLoginFrame* login = ShowLogin();
    Send(WM_OPEN_QR_LOGIN);
    RecordingPageFrame* qr = Slot(FrameSlot::QrLoginPage);
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(login->closeRequests, 1);
    // For this id wParam and lParam are the position itself, 120 across and 80 down, and not a
    // packed record.
    Send(WM_OPEN_COURSE_LIST, 120, 80);
    EXPECT_EQ(qr->closeRequests, 1);
    EXPECT_EQ(Slot(FrameSlot::QrLoginPage), nullptr);
    RecordingPageFrame* list = Slot(FrameSlot::CourseList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->listX, 120);
    EXPECT_EQ(list->listY, 80);
    // A second request only moves it and brings it forward.
    Send(WM_OPEN_COURSE_LIST, 7, 9);
    EXPECT_EQ(list->listX, 7);
    EXPECT_EQ(list->broughtToTop, 1);
}

TEST_F(PageJobsTest, ClassroomLoadsIntoAnOpenCourseListOnTheChosenActivityServer) {
    ServiceSettings settings;
    settings.activityServer1 = "http://first.example";
    settings.activityServer2 = "http://second.example";
    SetServiceSettings(settings);
    CourseContextRecord context;
    context.courseid = L"11";
    // The space and the characters & and = are there on purpose. They have to come out as 2%202
    // and 33%26x%3D1, so that "x=1" stays part of the ktId value and does not become a key of its
    // own.
    context.classid = L"2 2";
    context.ctid = L"33&x=1";
    context.version = L"3.8";
    CourseContext.Replace(context);
    UserInfoRecord user;
    user.uid = 77;
    CurrentUser.Replace(user);
    // The open list decides the path: with it the classroom address is loaded into the list, and
    // no classroom window is made.
    Send(WM_OPEN_COURSE_LIST);
    RecordingPageFrame* list = Slot(FrameSlot::CourseList);
    ASSERT_NE(list, nullptr);
    for (int first : {1, 0}) {
        SCOPED_TRACE(first);
        // 1 chooses activityServer1 and 0 activityServer2. The 0 left at the end does not reach
        // the next test, because the fixture's SetUp sets the value to 1 again.
        FirstActivityServer = first;
        // Keeps only the address of this round, so exactly one is expected each time.
        list->loaded.clear();
        Send(WM_OPEN_CLASSROOM);
        ASSERT_EQ(list->loaded.size(), 1u);
        const std::wstring server = first ? L"http://first.example" : L"http://second.example";
        // Values from page addresses cannot add keys to the query.
        EXPECT_EQ(list->loaded[0], server +
                                       L"/classroomActive/teachList?courseId=11&classId=2%202"
                                       L"&ktId=33%26x%3D1&uid=77&version=3.8");
        EXPECT_EQ(list->interceptMode, 2);
    }
    EXPECT_EQ(Slot(FrameSlot::Classroom), nullptr);
    EXPECT_EQ(script_.pages.size(), 1u);
    // The settings belong to the process and DialogTest does not reset them, so this test does it
    // itself.
    SetServiceSettings({});
}

TEST_F(PageJobsTest, ScorePageRequestedTwiceLeavesOneScoreWindow) {
    dialog_->PostToMain(WM_OPEN_SCORE, 0, 0);
    Drain();
    RecordingPageFrame* first = Slot(FrameSlot::Score);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->activeId, 0);
    // Unlike the class page, an open score page is not reused: the second request closes it and
    // opens a new one.
    dialog_->PostToMain(WM_OPEN_SCORE, 0, 0);
    Drain();
    RecordingPageFrame* second = Slot(FrameSlot::Score);
    ASSERT_NE(second, nullptr);
    // The comparison is sound because script_.pages keeps the first window alive, so the second
    // cannot have been given its address.
    EXPECT_NE(first, second);
    EXPECT_GE(first->closeRequests, 1);
    EXPECT_EQ(second->closeRequests, 0);
}

TEST_F(PageJobsTest, TheToolbarIsKeptOnTopWhileItIsOpen) {
    Send(WM_OPEN_TOOLBAR);
    RecordingPageFrame* toolbar = Slot(FrameSlot::Toolbar);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(dialog_->timers().IsSet(kToolbarTopmostTimer));
    // Each tick of the timer, a maximise or restore of a page, and the close question.
    bd::app::SendMessage(dialog_.get(), bd::app::WM_TIMER, kToolbarTopmostTimer, 0);
    Drain();
    EXPECT_EQ(toolbar->madeTopmost, 1);
    dialog_->PostToMain(WM_KEEP_TOOLBAR_TOPMOST, 0, 0);
    Drain();
    EXPECT_EQ(toolbar->madeTopmost, 2);
    // No answer is scripted, so the question returns 4, a refusal; the dialog stays and the
    // toolbar is raised a third time.
    Send(WM_CONFIRM_CLOSE);
    EXPECT_EQ(toolbar->madeTopmost, 3);
    EXPECT_EQ(script_.hints.size(), 1u);

    dialog_->CloseClassWindows(false);
    // The timer ends together with the toolbar, as there is nothing left to keep on top.
    EXPECT_FALSE(dialog_->timers().IsSet(kToolbarTopmostTimer));
    EXPECT_EQ(toolbar->closeRequests, 1);
}

TEST_F(PageJobsTest, ClosingTheLessonClosesEveryWindowButTheLoginOrTheKeptList) {
    RecordingLoginFrame* login = ShowLogin();
    for (unsigned id : {WM_OPEN_TOOLBAR, WM_OPEN_CLASS, WM_OPEN_COURSE_LIST, WM_OPEN_SCORE,
                        WM_OPEN_QR_LOGIN, WM_OPEN_CODE_LOGIN}) {
        Send(id);
    }
    // The pages opened above close the login window, so it is shown again to be there when the
    // lesson closes.
    dialog_->ShowLoginWindow(false);
    login = Login();
    ASSERT_NE(login, nullptr);
    RecordingPageFrame* list = Slot(FrameSlot::CourseList);
    // True keeps the course list and closes the other pages; the call with false further down then
    // closes the list as well.
    dialog_->CloseClassWindows(true);
    EXPECT_EQ(Slot(FrameSlot::CourseList), list);
    EXPECT_EQ(list->closeRequests, 0);
    for (FrameSlot slot : {FrameSlot::Toolbar, FrameSlot::ClassCoursePage, FrameSlot::Score,
                           FrameSlot::QrLoginPage, FrameSlot::CodeLoginPage}) {
        EXPECT_EQ(Slot(slot), nullptr);
    }
    dialog_->CloseClassWindows(false);
    EXPECT_EQ(Slot(FrameSlot::CourseList), nullptr);
    EXPECT_EQ(list->closeRequests, 1);
    // Exactly one request for each page over both calls: the second call must not close again what
    // the first one closed.
    for (const auto& page : script_.pages) {
        EXPECT_EQ(page->closeRequests, 1);
    }
    // Neither call touches the login window, which is still the same object.
    EXPECT_EQ(Login(), login);
    EXPECT_EQ(login->closeRequests, 0);
}

TEST_F(PageJobsTest, AWindowThatReportsItsEndIsReleased) {
    for (unsigned id :
         {WM_OPEN_TOOLBAR, WM_OPEN_CLASS, WM_OPEN_CLASSROOM, WM_SHOW_CONTENT, WM_OPEN_SCORE}) {
        SCOPED_TRACE(id);
        Send(id);
        auto frame = script_.pages.back();
        // Watches the window without keeping it alive.
        std::weak_ptr<RecordingPageFrame> watch = frame;
        // The script's reference has to go, and the local one after Finish. Then only the dialog
        // can hold the window, and the watch expires only if the dialog releases it while handling
        // the report.
        script_.pages.pop_back();
        frame->Finish();
        frame.reset();
        Drain();
        EXPECT_TRUE(watch.expired());
    }
    for (FrameSlot slot : {FrameSlot::Toolbar, FrameSlot::ClassCoursePage, FrameSlot::Classroom,
                           FrameSlot::CoursePage, FrameSlot::Score}) {
        EXPECT_EQ(Slot(slot), nullptr);
    }
}

TEST_F(PageJobsTest, AStaleReportLeavesTheNewerWindowOfItsPageId) {
    Send(WM_OPEN_CLASS);
    // Keeps the closed window alive, so that it can report later and the new window cannot be
    // given the same address.
    auto old = script_.pages.back();
    dialog_->CloseClassWindows(false);
    Send(WM_OPEN_CLASS);
    RecordingPageFrame* newer = Slot(FrameSlot::ClassCoursePage);
    ASSERT_NE(newer, old.get());
    // The old window's end arrives only now.
    old->Finish();
    Drain();
    EXPECT_EQ(Slot(FrameSlot::ClassCoursePage), newer);
    EXPECT_EQ(newer->closeRequests, 0);
    // A report for an empty slot changes nothing; a negative page id is refused.
    EXPECT_EQ(dialog_->OnWindowClosed(0, WM_OPEN_SCORE), 0);
    EXPECT_EQ(dialog_->OnWindowClosed(0, -1), -1);
}

TEST_F(PageJobsTest, TheCourseListIsClosedOnItsSwitchToTheClassEnd) {
    Send(WM_OPEN_COURSE_LIST);
    auto list = script_.pages.back();
    // The switch reports with wParam 1 while the window still lives.
    Send(WM_WINDOW_CLOSED, 1, WM_OPEN_COURSE_LIST);
    EXPECT_TRUE(list->busy);
    EXPECT_EQ(list->closeRequests, 1);
    EXPECT_EQ(Slot(FrameSlot::CourseList), nullptr);

    Send(WM_OPEN_COURSE_LIST);
    auto second = script_.pages.back();
    // Set by hand so that its clearing can be seen: the end reported with 0 turns it off again,
    // while the switch above left the other list busy.
    second->busy = true;
    second->Finish(0);
    Drain();
    EXPECT_FALSE(second->busy);
    EXPECT_EQ(Slot(FrameSlot::CourseList), nullptr);
}

TEST_F(PageJobsTest, TheLoginPagesAreReleasedTogether) {
    Send(WM_OPEN_QR_LOGIN);
    Send(WM_OPEN_CODE_LOGIN);
    ASSERT_EQ(script_.pages.size(), 2u);
    // Only the QR page is reported, yet both slots have to be empty afterwards and both windows
    // asked to close. They can still be read because the script holds them.
    Send(WM_WINDOW_CLOSED, 0, WM_OPEN_QR_LOGIN);
    EXPECT_EQ(Slot(FrameSlot::QrLoginPage), nullptr);
    EXPECT_EQ(Slot(FrameSlot::CodeLoginPage), nullptr);
    EXPECT_EQ(script_.pages[0]->closeRequests, 1);
    EXPECT_EQ(script_.pages[1]->closeRequests, 1);
}

TEST_F(PageJobsTest, TheLoginWindowsEndBringsTheLoginBackOrRereadsTheScreenModes) {
    RecordingLoginFrame* login = ShowLogin();
    // Marks the window as already gone before its end is reported. With wParam 0 the report starts
    // the sign-in again; with 1, as below, no new login window follows and the screen modes are
    // read.
    login->destroyed = true;
    Send(WM_WINDOW_CLOSED, 0, WM_SHOW_LOGIN);
    // Released, and the sign-in starts again with a new window.
    ASSERT_EQ(script_.logins.size(), 2u);
    EXPECT_EQ(Login(), script_.logins[1].get());
    EXPECT_TRUE(script_.logins[1]->shown);

    // Written after the dialog was built, so the values 1 and 2 can only come from reading the
    // file again on the report. The second key has to keep this spelling, as it is the one that
    // sets MultiScreenMode.
    WriteIni("[ConfigInfo]\nThirdScreenMode=1\nMulitScreenMode=2\n");
    Login()->destroyed = true;
    Send(WM_WINDOW_CLOSED, 1, WM_SHOW_LOGIN);
    EXPECT_EQ(Login(), nullptr);
    EXPECT_EQ(ThirdScreenMode.load(), 1);
    EXPECT_EQ(MultiScreenMode.load(), 2);
    // Both modes are shared by the process and the fixture does not reset them, so they are put
    // back for the tests that follow.
    ThirdScreenMode = 0;
    MultiScreenMode = 0;
}

TEST_F(PageJobsTest, AWindowThatCannotBeBuiltLeavesItsSlotFree) {
    Send(WM_OPEN_CLASS);
    ASSERT_NE(Slot(FrameSlot::ClassCoursePage), nullptr);
    dialog_->CloseClassWindows(false);
    // The flag is copied into a frame when it is made, so it affects the windows opened from here
    // until it is cleared.
    script_.failCreate = true;
    Send(WM_OPEN_CLASS);
    EXPECT_EQ(Slot(FrameSlot::ClassCoursePage), nullptr);
    script_.failCreate = false;
    // A failed frame left in the slot would count as an open window, and this request would bring
    // it back instead of making a new one.
    Send(WM_OPEN_CLASS);
    ASSERT_NE(Slot(FrameSlot::ClassCoursePage), nullptr);
    EXPECT_TRUE(Slot(FrameSlot::ClassCoursePage)->shown);
}

TEST_F(PageJobsTest, ReloadGoesToTheClassroomOrElseTheCourseList) {
    Send(WM_OPEN_COURSE_LIST);
    // No classroom window is open here, so the reload has to fall to the course list.
    Send(WM_REFRESH_TITLE);
    EXPECT_EQ(Slot(FrameSlot::CourseList)->reloads, 1);
}

}  // namespace
}  // namespace bdtest

namespace bdtest {
namespace {

// The test frees none of the records: each call that is given one takes it over, also when it
// refuses with -1. Three records are handed in and each holds a reference to the window, so the
// watch at the end expires only if all three have been deleted.
TEST_F(PageJobsTest, DisposalRecordsReleaseTheirWindowOrAreRefused) {
    auto window = std::make_shared<RecordingPageFrame>(nullptr);
    std::weak_ptr<RecordingPageFrame> watch = window;
    EXPECT_EQ(dialog_->OnDeferredDelete(nullptr), -1);
    EXPECT_EQ(dialog_->OnDeferredDelete(new DisposalRecord{window, -1}), -1);
    EXPECT_EQ(dialog_->OnRemoveWindow(0, nullptr), -1);
    EXPECT_EQ(dialog_->OnRemoveWindow(0, new DisposalRecord{window, 0}), 0);
    // Moves the test's own reference into the record, so that nothing here keeps the window alive
    // when the watch is checked.
    EXPECT_EQ(dialog_->OnDeferredDelete(new DisposalRecord{std::move(window), 0}), 0);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace bdtest
