// The whole program in this process, with its real windows and browser,
// against the local classroom service: the road of a toolbar action from the
// press of "Vote" without an open course page to the page's own function.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "browser/browser_app.h"
#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/skinui/dpi.h"
#include "platform/sys/close_request.h"
#include "platform/sys/curl_policy.h"
#include "platform/sys/text_convert.h"
#include "shell/app/kestrelroom_app.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/common/local_service_settings.h"
#include "tests/shell/dialog/recording_frames.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

class ProgramWebTest : public testing::Test {
protected:
    void SetUp() override {
        bd::skin::SetDpiProvider([] { return 96; });
        bd::skin::SetScreenProvider([] { return QRect(0, 0, 1600, 900); });
        ASSERT_TRUE(service_.Start());
        SetServiceSettings(SettingsFor(service_.BaseUrl()));
    }
    void TearDown() override {
        service_.Stop();
        SetServiceSettings({});
        CourseContext.Replace({});
        bd::skin::SetDpiProvider({});
        bd::skin::SetScreenProvider({});
    }
    // The program's own services, without the desktop's tray, the update
    // check and the autostart entry.
    static MainDlgServices Services() {
        MainDlgServices services = DefaultMainDlgServices();
        services.makeTray = [] { return std::make_unique<RecordingTray>(); };
        services.prepareUpdateCheck = nullptr;
        services.setAutoStart = nullptr;
        services.keepAwake = nullptr;
        services.bigScreenClientRunning = nullptr;
        return services;
    }

    CurlGlobalScope curl_;
    ScopedProgramFolder folder_;
    ScopedRuntimeDir runtime_;
    classroom::ClassroomService service_;
};

TEST_F(ProgramWebTest, VoteWithoutACoursePageOpensItAndRunsItsFunctionOnceLoaded) {
    CCefBrowserApp browser;
    AppOptions options;
    options.browserApp = &browser;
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
    peer.join();
    app.ExitInstance();
    EXPECT_TRUE(loginShown);
    ASSERT_TRUE(called);
    const auto calls = service_.Requests("/page-call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Param("fn"), "prepareAddVote");
    EXPECT_EQ(service_.Requests("/course/begin").size(), 1u);
}

}  // namespace
}  // namespace bdtest
