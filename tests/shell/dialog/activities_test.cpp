// The lesson's activities: the worker asks the open course page to run its
// function, or, with no course page but a known course, has the dialog open
// it with the activity's action code, whose return (the page's load posting
// the activity again) then runs the function.
#include <gtest/gtest.h>

#include <thread>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "shell/dialog/lesson_activities.h"
#include "tests/shell/dialog/dialog_fixture.h"

namespace bdtest {
namespace {

struct ActivityCase {
    unsigned id;
    const char* function;
    int actionCode;
};

constexpr ActivityCase kActivities[] = {
    {WM_ACTION_PPT, "ShowPptBox", 1},
    {WM_ACTION_MORE, "OpenMore", 2},
    {WM_ACTION_SIGN, "AddSignActivityGesture", 5},
    {WM_ACTION_PICK, "AddPickActivity", 6},
    {WM_ACTION_ANSWER, "PrepareAddAnswer", 7},
    {WM_ACTION_VOTE, "PrepareAddVote", 8},
    {WM_ACTION_DISCUSS, "PrepareAddDiscuss", 9},
};

class ActivitiesTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        MakeDialog();
    }
    void KnowCourse() {
        CourseContextRecord context;
        context.courseBeginUrl = L"http://127.0.0.1:9/course/begin?courseId=1&classId=2";
        CourseContext.Replace(context);
    }
};

TEST_F(ActivitiesTest, WithTheCoursePageOpenTheWorkerRunsItsFunctionOnce) {
    Send(WM_SHOW_CONTENT, PageRecordParam({}), 0);
    RecordingPageFrame* course = Slot(FrameSlot::CoursePage);
    ASSERT_NE(course, nullptr);
    course->iconic = true;
    std::vector<std::string> expected;
    for (const ActivityCase& c : kActivities) {
        SCOPED_TRACE(c.function);
        Send(c.id);
        expected.emplace_back(c.function);
        EXPECT_EQ(course->Calls(), expected);
    }
    // The page came back from the task bar first, and no window opened.
    EXPECT_EQ(course->restores, 1);
    EXPECT_EQ(script_.pages.size(), 1u);
    // Each call ran on a worker, not on the dialog's thread.
    for (const auto& thread : course->callThreads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(ActivitiesTest, WithoutACoursePageTheCoursePageOpensWithTheActionCode) {
    KnowCourse();
    for (const ActivityCase& c : kActivities) {
        SCOPED_TRACE(c.function);
        Send(c.id);
        RecordingPageFrame* course = Slot(FrameSlot::CoursePage);
        ASSERT_NE(course, nullptr);
        EXPECT_EQ(course->pendingAction, c.actionCode);
        EXPECT_TRUE(course->Calls().empty());
        // The page's load posts the activity again; now the function runs.
        Send(c.id);
        EXPECT_EQ(course->Calls(), std::vector<std::string>{c.function});
        dialog_->CloseClassWindows(false);
    }
}

TEST_F(ActivitiesTest, BeforeAnyCourseWasChosenNothingHappens) {
    for (const ActivityCase& c : kActivities) {
        Send(c.id);
    }
    EXPECT_TRUE(script_.pages.empty());
}

TEST_F(ActivitiesTest, EveryActivityHasItsWorkerAndCode) {
    for (const ActivityCase& c : kActivities) {
        const ActivityInfo* info = FindActivity(static_cast<int>(c.id));
        ASSERT_NE(info, nullptr) << c.function;
        EXPECT_EQ(info->actionCode, c.actionCode);
    }
    EXPECT_EQ(FindActivity(WM_OPEN_TEST), nullptr);
    EXPECT_FALSE(dialog_->StartActivity(WM_OPEN_SKYCLOUD));
    EXPECT_EQ(ActionPrepareAddVote(nullptr), 0u);
}

TEST_F(ActivitiesTest, AWindowTheDialogClosedIsReleasedOnceItReportsItsEnd) {
    Send(WM_SHOW_CONTENT, PageRecordParam({}), 0);
    std::weak_ptr<IPageFrame> course = dialog_->Frame(FrameSlot::CoursePage);
    std::shared_ptr<IPageFrame> held = course.lock();
    script_.pages.clear();
    dialog_->CloseClassWindows(false);
    static_cast<RecordingPageFrame*>(held.get())->Finish();
    Drain();
    // The dialog has let go of it; only this reference is left.
    EXPECT_FALSE(course.expired());
    held.reset();
    EXPECT_TRUE(course.expired());
}

TEST_F(ActivitiesTest, ClientSelectionKeepsTheLastNonEmptyList) {
    dialog_->SetSelectedClients({3, 4, 5});
    dialog_->SetSelectedClients({});
    EXPECT_EQ(dialog_->selectedClients(), (std::vector<int>{3, 4, 5}));
    // Neither send flag is ever set, so nothing is sent and nothing changes.
    dialog_->SendCmdToClients({3});
    EXPECT_EQ(dialog_->selectedClients(), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(dialog_->OnFrameText("text", 1));
}

}  // namespace
}  // namespace bdtest
