// The whole program in this process, with its real windows and browser,
// against the local classroom service: the road of a toolbar action from the
// press of "Vote" without an open course page to the page's own function.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/app_messages.h"
#include "platform/sys/close_request.h"
#include "platform/sys/text_convert.h"
#include "shell/app/kestrelroom_app.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/app/program_web_fixture.h"

namespace bdtest {
namespace {

TEST_F(ProgramWebTest, VoteWithoutACoursePageOpensItAndRunsItsFunctionOnceLoaded) {
    AppOptions options;
    options.webModule = LinkedWebModule();
    options.dialogServices = Services;
    std::thread peer;
    std::atomic<bool> called{false};
    std::atomic<bool> loginShown{false};
    options.onDialogCreated = [&](CKestrelroomDlg& dialog) {
        QTimer::singleShot(0, [this, &dialog, &loginShown] {
            loginShown = dialog.LoginFrame() != nullptr;
            // The course a sign-in announced (the login window's start forgets any earlier one).
            CourseContext.With([this](CourseContextRecord& c) {
                c.courseBeginUrl =
                    Utf8ToWide(service_.BaseUrl() + "/course/begin?courseId=11&classId=22");
            });
            // The toolbar's "Vote" before any course page is open.
            dialog.Post(WM_ACTION_VOTE);
        });
        peer = std::thread([&] {
            called = service_.WaitForRequests("/page-call", 1, std::chrono::seconds(90));
            bd::sys::RequestClose(kMainWindowTitle, std::chrono::seconds(30));
        });
    };
    CKestrelroomApp app(std::move(options));
    EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
    // The close answer comes only once the program has ended.
    app.ExitInstance();
    peer.join();
    EXPECT_TRUE(loginShown);
    ASSERT_TRUE(called);
    const auto calls = service_.Requests("/page-call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Param("fn"), "prepareAddVote");
    EXPECT_EQ(service_.Requests("/course/begin").size(), 1u);
}

}  // namespace
}  // namespace bdtest
