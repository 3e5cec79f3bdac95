// The sign-in around the login window: which account it is handed, the QR
// worker against the local classroom service, the finish of a QR sign-in and
// the course cookies taken over from the browser.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/sys/curl_policy.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/transfer_cancel.h"
#include "tests/common/local_service_settings.h"
#include "tests/shell/dialog/dialog_fixture.h"
#include "tests/support/read_tree.h"
#include "tests/support/silent_peer.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

// Waits for a condition that a worker makes true; false after 15 s.
template <class Condition>
bool Eventually(Condition condition) {
    for (int i = 0; i < 1500 && !condition(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

const std::string kLaunch = R"({"userName":"teacher","psw":"secret","fid":"42"})";

class SignInTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(service_.Start());
        SetServiceSettings(SettingsFor(service_.BaseUrl()));
    }
    void TearDown() override {
        if (dialog_) {
            dialog_->StopQRCodeListen();
        }
        DialogTest::TearDown();
        service_.Stop();
        SetServiceSettings({});
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Points one server of the settings at a server that never answers.
    void Silence(std::string ServiceSettings::*server) {
        ServiceSettings settings = SettingsFor(service_.BaseUrl());
        settings.*server = silent_.BaseUrl();
        SetServiceSettings(settings);
    }

    CurlGlobalScope curl_;
    classroom::ClassroomService service_;
    SilentPeer silent_;
};

struct AccountCase {
    const char* name;
    const char* ini;
    std::string argument;
    bool atStart;
    bool expectAccount;     // the launch account handed over
    bool expectRemembered;  // the remembered-login file handed over
    bool expectStored;      // the account sign-in uses the handed account
};

TEST_F(SignInTest, TheLoginWindowIsHandedTheLaunchAccountOrTheRememberedLogin) {
    const AccountCase cases[] = {
        {"plain", "[ConfigInfo]\nAutoLogin=0\nThirdScreenMode=1\n", kLaunch, true, false, false,
         false},
        {"launch account at start", "[ConfigInfo]\nAutoLogin=1\nThirdScreenMode=1\n", kLaunch, true,
         true, false, true},
        {"remembered at start", "[ConfigInfo]\nAutoLogin=1\n", "", true, false, true, true},
        {"back to the login", "[ConfigInfo]\nAutoLogin=1\n", "", false, false, true, false},
        {"empty fid", "[ConfigInfo]\nAutoLogin=1\n",
         R"({"userName":"teacher","psw":"secret","fid":""})", true, false, true, true},
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        script_.logins.clear();
        MakeDialog(c.argument, !c.argument.empty());
        dialog_->ShowLoginOrAutoLogin(c.atStart);
        RecordingLoginFrame* login = Login();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->skinFile, L"Login.xml");
        EXPECT_EQ(login->pageId, WM_SHOW_LOGIN);
        EXPECT_EQ(login->title, L"登录窗口");
        EXPECT_EQ(login->owner, dialog_->window());
        EXPECT_TRUE(login->shown);
        EXPECT_TRUE(login->tookFocus);
        EXPECT_EQ(login->autoLogin, c.expectStored);
        EXPECT_EQ(login->userName, c.expectAccount ? L"teacher" : L"");
        EXPECT_EQ(login->password, c.expectAccount ? L"secret" : L"");
        EXPECT_EQ(login->fid, c.expectAccount ? L"42" : L"");
        if (c.expectRemembered) {
            EXPECT_EQ(login->rememberedPath, Utf8ToWide(folder_.str() + "KestrelroomInfo.UBI"));
        } else {
            EXPECT_TRUE(login->rememberedPath.empty());
        }
        const std::string ini = Ini();
        if (c.expectAccount) {
            EXPECT_NE(ini.find("ThirdScreenMode=0"), std::string::npos);
            EXPECT_EQ(CourseContext.Copy().thirdScreenMode, 0);
        }
        if (std::string(c.ini).find("AutoLogin=1") != std::string::npos && c.atStart) {
            EXPECT_NE(ini.find("Remember=1"), std::string::npos);
        }
        dialog_.reset();
    }
    // Nothing signs in before the teacher acts.
    EXPECT_TRUE(service_.Requests("/api/login").empty());
    EXPECT_TRUE(service_.Requests("/apis/loginByCode/login").empty());
}

TEST_F(SignInTest, AnIncompleteLaunchArgumentCountsAsNone) {
    for (std::string argument :
         {std::string("not json"), std::string(R"({"userName":"t","psw":"p"})"),
          std::string(R"({"userName":"t","psw":"p","fid":""})")}) {
        SCOPED_TRACE(argument);
        WriteIni("");
        MakeDialog(argument, true);
        EXPECT_FALSE(dialog_->launchAccountPresent());
        dialog_->OnInitDialog();
        EXPECT_EQ(Ini().find("AutoLogin"), std::string::npos);
        dialog_->OnCloseDlg();
        dialog_.reset();
    }
    MakeDialog(kLaunch, true);
    EXPECT_TRUE(dialog_->launchAccountPresent());
    dialog_->OnInitDialog();
    EXPECT_NE(Ini().find("AutoLogin=1"), std::string::npos);
    // The password never reaches the dialog's log.
    EXPECT_EQ(ReadTree(folder_.str() + "Log").find("secret"), std::string::npos);
    dialog_->OnCloseDlg();
}

TEST_F(SignInTest, TheQRWorkerShowsTheCodeAndPollsUntilTheSignIn) {
    service_.Set("qr.states", "waiting,scanned,scanned,confirmed");
    service_.Set("qr.realname", "张老师");
    MakeDialog();
    dialog_->ShowLoginWindow(false);
    RecordingLoginFrame* login = Login();
    dialog_->StartQRCodeListen(1);
    ASSERT_TRUE(login->WaitForStatuses(4));
    EXPECT_TRUE(login->WaitForPost(WM_QR_IMAGE_READY));
    dialog_->StopQRCodeListen();
    dialog_.reset();  // joins the worker
    const auto statuses = login->Statuses();
    ASSERT_EQ(statuses.size(), 4u);
    EXPECT_EQ(statuses[0].state, 0);
    EXPECT_TRUE(statuses[0].headImagePath.empty());
    const std::string head = folder_.str() + "Temp/head.png";
    EXPECT_EQ(statuses[1].state, 3);
    EXPECT_EQ(statuses[1].headImagePath, Utf8ToWide(head));
    EXPECT_EQ(statuses[2].headImagePath, Utf8ToWide(head));
    EXPECT_TRUE(statuses[3].signedIn);
    EXPECT_EQ(statuses[3].headImagePath, Utf8ToWide(head));
    // The first full name seen is carried on.
    EXPECT_EQ(statuses[1].fullName, L"张老师");
    EXPECT_EQ(statuses[3].fullName, L"张老师");
    EXPECT_FALSE(ReadFile(head).empty());
    EXPECT_EQ(ReadFile(head).substr(1, 3), "PNG");
    // The head picture was fetched once.
    EXPECT_EQ(service_.Requests("/photo/head.png").size(), 1u);
}

TEST_F(SignInTest, FinalQRStatesEndThePolling) {
    for (const char* state : {"cancelled", "expired", "error"}) {
        SCOPED_TRACE(state);
        service_.Set("qr.states", std::string("waiting,") + state + ",waiting");
        service_.ClearRequests();
        MakeDialog();
        dialog_->ShowLoginWindow(false);
        RecordingLoginFrame* login = Login();
        dialog_->StartQRCodeListen(1);
        ASSERT_TRUE(login->WaitForStatuses(2));
        // The worker ends by itself, without the stop flag.
        EXPECT_TRUE(Eventually([&] { return dialog_->qrWorkerEnded(); }));
        EXPECT_FALSE(dialog_->qrStopRequested());
        EXPECT_EQ(service_.Requests("/api/qrloginmonitor").size(), 2u);
        dialog_.reset();
        EXPECT_EQ(login->Statuses().size(), 2u);
    }
}

TEST_F(SignInTest, AFailedQRCodeRequestShowsTheFailure) {
    service_.Queue("/api/qrlogincontent", classroom::Answer::Status(500, "{}"));
    MakeDialog();
    dialog_->ShowLoginWindow(false);
    RecordingLoginFrame* login = Login();
    dialog_->StartQRCodeListen(1);
    ASSERT_TRUE(login->WaitForPost(WM_QR_FAILED));
    dialog_.reset();
    EXPECT_TRUE(login->Statuses().empty());
}

TEST_F(SignInTest, ANewQRStartCallsOffTheOldWorkersPollAndJoinsItFirst) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first{true};
    service_.Handle("/api/qrloginmonitor", [&](const classroom::ReceivedRequest&) {
        if (first.exchange(false)) {
            released.wait();  // the server sits on the first poll
        }
        return classroom::Answer::Json(R"({"status":false,"type":"0","mes":"等待扫描"})");
    });
    MakeDialog();
    dialog_->ShowLoginWindow(false);
    RecordingLoginFrame* login = Login();
    dialog_->StartQRCodeListen(1);
    ASSERT_TRUE(service_.WaitForRequests("/api/qrloginmonitor", 1));
    // The second start ends the first worker's poll and waits for that
    // worker, not for the server's answer (the poll's own limit is 20 s).
    auto restart = std::async(std::launch::async, [&] { dialog_->StartQRCodeListen(1); });
    const bool restarted = restart.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    release.set_value();
    restart.get();
    EXPECT_TRUE(restarted);
    ASSERT_TRUE(login->WaitForStatuses(1));
    // The first worker reported nothing of its called-off poll.
    EXPECT_EQ(login->Statuses().size(), 1u);
    EXPECT_EQ(service_.Requests("/api/qrlogincontent").size(), 2u);
    dialog_.reset();
}

TEST_F(SignInTest, AStopDuringTheCodeFetchEndsItWithoutAFailureView) {
    Silence(&ServiceSettings::qrLoginServer);
    MakeDialog();
    dialog_->ShowLoginWindow(false);
    RecordingLoginFrame* login = Login();
    dialog_->StartQRCodeListen(1);
    ASSERT_TRUE(silent_.WaitForRequest("/api/qrlogincontent", std::chrono::seconds(10)));
    dialog_->StopQRCodeListen();
    EXPECT_TRUE(silent_.WaitForClosed("/api/qrlogincontent", std::chrono::seconds(10)));
    EXPECT_TRUE(Eventually([&] { return dialog_->qrWorkerEnded(); }));
    // Stopped is not failed: the window keeps its view.
    for (const auto& posted : login->Posted()) {
        EXPECT_NE(posted.id, static_cast<unsigned>(WM_QR_FAILED));
    }
    dialog_.reset();
}

TEST_F(SignInTest, TheDialogsEndCallsOffASignInWorkerAndWaitsForIt) {
    Silence(&ServiceSettings::mainServer);
    MakeDialog();
    std::atomic<int> result{0};
    std::atomic<bool> calledOff{false};
    ASSERT_TRUE(dialog_->StartWorker([&] {
        result = CServerInterface::GetInstance().LoginByConnectCode(L"1234");
        calledOff = TransferCalledOff();
    }));
    ASSERT_TRUE(silent_.WaitForRequest("/apis/loginByCode/login", std::chrono::seconds(10)));
    dialog_.reset();
    // The worker had ended before the dialog went: its sign-in called off,
    // not run into the request's time limit.
    EXPECT_EQ(result.load(), -1);
    EXPECT_TRUE(calledOff.load());
    EXPECT_TRUE(silent_.WaitForClosed("/apis/loginByCode/login", std::chrono::seconds(10)));
}

TEST_F(SignInTest, NoLoginWindowNoQRWorker) {
    MakeDialog();
    dialog_->StartQRCodeListen(1);
    EXPECT_FALSE(dialog_->qrWorkerRunning());
}

TEST_F(SignInTest, TheFinishOfAQRSignInOpensTheCourseListAndReleasesTheLoginPages) {
    MakeDialog();
    Send(WM_OPEN_QR_LOGIN);
    ASSERT_NE(Slot(FrameSlot::QrLoginPage), nullptr);
    Send(WM_START_WORKER);
    RecordingPageFrame* course = Slot(FrameSlot::CoursePage);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->startWithCourseList, 1);
    EXPECT_EQ(course->withoutClass, 0);
    EXPECT_EQ(Slot(FrameSlot::QrLoginPage), nullptr);
}

TEST_F(SignInTest, CourseCookiesAreTakenOverOnlyWithBothIds) {
    MakeDialog();
    Send(WM_LOAD_COOKIES);
    ASSERT_EQ(script_.cookieVisits.size(), 1u);
    EXPECT_EQ(script_.cookieVisits[0].url, service_.BaseUrl() + "/course/begin?");
    EXPECT_EQ(script_.cookieVisits[0].kind, 0);

    CookieMap.Replace({{"uid", "1"}});
    dialog_->OnCookiesForDialog({{"courseId", "11"}, {"JSESSIONID", "x"}});
    EXPECT_EQ(dialog_->dialogCookies().size(), 2u);
    EXPECT_EQ(CookieMap.Copy(), (CookieNameValueMap{{"uid", "1"}}));
    EXPECT_TRUE(CourseContext.Copy().courseid.empty());

    dialog_->OnCookiesForDialog({{"courseId", "11"}, {"classId", "22"}, {"JSESSIONID", "x"}});
    EXPECT_EQ(CookieMap.Copy(),
              (CookieNameValueMap{{"courseId", "11"}, {"classId", "22"}, {"JSESSIONID", "x"}}));
    EXPECT_EQ(CourseContext.Copy().courseid, L"11");
    EXPECT_EQ(CourseContext.Copy().classid, L"22");

    // The open course page's cookies: the course context's ids win.
    CourseContext.With([](CourseContextRecord& c) {
        c.courseid = L"7";
        c.classid = L"8";
    });
    dialog_->OnCookiesForGlobal({{"courseId", "11"}, {"token", "t"}});
    EXPECT_EQ(CookieMap.Copy(),
              (CookieNameValueMap{{"courseId", "7"}, {"classId", "8"}, {"token", "t"}}));
}

}  // namespace
}  // namespace bdtest
