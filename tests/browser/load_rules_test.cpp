// The load-end decision, the pending-action messages, the title and zoom rules.
#include "browser/load_rules.h"

#include <gtest/gtest.h>

#include "common/app_messages.h"
#include "platform/web/browser.h"

namespace {

TEST(DecideLoadEnd, ShowsContentOnlyForACompleteCourseInTheCourseList) {
    struct Case {
        const char* address;
        int mode;
        bool complete;
        bool show;
    };
    const Case cases[] = {
        {"http://a/classroomActive/teachList?courseId=1", 1, true, true},
        {"http://a/classroomActive/teachList?courseId=1", 1, false, false},
        {"http://a/classroomActive/teachList?courseId=1", 3, true, false},
        {"http://a/classroomActive/teachList?courseId=1", 0, true, false},
        {"http://a/classroomActive/teachList", 1, true, false},
    };
    for (const Case& c : cases) {
        LoadEndInput input;
        input.address = c.address;
        input.mode = c.mode;
        input.courseComplete = c.complete;
        EXPECT_EQ(DecideLoadEnd(input).showContent, c.show) << c.address << " mode " << c.mode;
    }
}

TEST(DecideLoadEnd, PendingActionsEndOnTheCoursePage) {
    const std::string begin = "http://m/course/begin?courseId=1";
    struct Case {
        int code;
        unsigned message;
    };
    const Case cases[] = {{1, WM_ACTION_PPT},
                          {2, WM_ACTION_MORE},
                          {5, WM_ACTION_SIGN},
                          {8, WM_ACTION_VOTE},
                          {6, 0},
                          {7, 0},
                          {9, 0},
                          {3, 0}};
    for (const Case& c : cases) {
        LoadEndInput input;
        input.address = begin;
        input.courseBeginUrl = begin;
        input.pendingAction = c.code;
        const LoadEndDecision d = DecideLoadEnd(input);
        EXPECT_TRUE(d.consumePending) << c.code;
        EXPECT_EQ(d.actionMessage, c.message) << c.code;
        EXPECT_EQ(PendingActionMessage(c.code), c.message);
    }

    LoadEndInput elsewhere;
    elsewhere.address = "http://m/other";
    elsewhere.courseBeginUrl = begin;
    elsewhere.pendingAction = 8;
    EXPECT_FALSE(DecideLoadEnd(elsewhere).consumePending) << "kept for a later load";

    LoadEndInput noBegin = elsewhere;
    noBegin.courseBeginUrl.clear();
    EXPECT_EQ(DecideLoadEnd(noBegin).actionMessage, WM_ACTION_VOTE) << "empty matches all";

    LoadEndInput none = elsewhere;
    none.pendingAction = 0;
    none.courseBeginUrl.clear();
    EXPECT_FALSE(DecideLoadEnd(none).consumePending);
}

TEST(TitleForDisplay, DropsATitleThatOnlyRepeatsTheAddress) {
    EXPECT_EQ(TitleForDisplay(L"http://h/p?a=1", L"http://h/p?a=1"), L"");
    EXPECT_EQ(TitleForDisplay(L"http://h/p?a=1", L"h/p?a=1"), L"");
    EXPECT_EQ(TitleForDisplay(L"http://h/p", L""), L"");
    EXPECT_EQ(TitleForDisplay(L"http://h/p", L"课堂"), L"课堂");
    EXPECT_EQ(TitleForDisplay(L"", L"http://h/p"), L"http://h/p");
    EXPECT_EQ(TitleForDisplay(L"http://h/p", L"HTTP://H/P"), L"HTTP://H/P");
}

TEST(Zoom, WholeLevelsAndTheirFactors) {
    EXPECT_EQ(ZoomLevelFromZoom(0.9), 0);
    EXPECT_EQ(ZoomLevelFromZoom(2.5), 2);
    EXPECT_EQ(ZoomLevelFromZoom(-1.5), -1);
    EXPECT_NEAR(bd::web::ZoomFactorForLevel(2), 1.44, 1e-9);
    EXPECT_NEAR(bd::web::ZoomFactorForLevel(0), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(bd::web::ZoomFactorForLevel(100), 5.0);
}

}  // namespace
