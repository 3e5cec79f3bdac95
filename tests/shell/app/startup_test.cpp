// The program's start-up and the main dialog's lifetime: a second instance
// ends at once, the launch argument, Configure.ini, the tray icon and menu,
// the refusal beside the big-screen client, and the close through the close
// request from a peer (as the updater sends it).
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <thread>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/sys/close_request.h"
#include "platform/sys/instance_lock.h"
#include "shell/app/kestrelroom_app.h"
#include "shell/app/startup_steps.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/dialog/dialog_fixture.h"
#include "tests/support/event_wait.h"

namespace bdtest {
namespace {

// The tests reach the code by two routes. Those of the start build a CKestrelroomApp from
// Options(), the others build dialog_ with MakeDialog() and call its handlers or send it messages.
// Both end in the same script_, which is set beforehand to steer the services and read afterwards
// for what they were asked to do.
class StartupTest : public DialogTest {
protected:
    // The lambdas hold `this`, so an app built from these options must not outlive the fixture.
    // The counters stand in for a real crash reporter, which lets a test tell whether the start
    // got as far as installing one and whether the exit took it away.
    AppOptions Options() {
        AppOptions options;
        options.dialogServices = [this] { return RecordingServices(script_); };
        options.installCrashReporter = [this](std::string&) {
            ++crashInstalls_;
            return CrashReporterStart::Installed;
        };
        options.removeCrashReporter = [this] { ++crashRemovals_; };
        return options;
    }
    // OnInitDialog and what follows it in the event loop, workers included.
    void InitDialog() {
        // The order matters: the first Drain runs what was posted, which may involve workers, the
        // join waits for them, and the second Drain delivers what they posted before ending.
        // Without the last one a test could look at script_ too early.
        dialog_->OnInitDialog();
        Drain();
        dialog_->workers().JoinAll();
        Drain();
    }
    int crashInstalls_ = 0;
    int crashRemovals_ = 0;
};

TEST_F(StartupTest, ASecondInstanceEndsAtOnce) {
    // The test itself plays the first instance by holding the lock under the program's name until
    // the end of the scope.
    bd::sys::InstanceLock running;
    ASSERT_TRUE(running.TryAcquire("Brightdesk.exe"));
    bool created = false;
    AppOptions options = Options();
    options.onDialogCreated = [&](CKestrelroomDlg&) { created = true; };
    CKestrelroomApp app(std::move(options));
    EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
    EXPECT_FALSE(app.dialogRan());
    EXPECT_FALSE(created);
    // Zero installs means the lock is tried before the crash reporter is set up, so a refused
    // start has nothing to undo.
    EXPECT_EQ(crashInstalls_, 0);
    EXPECT_TRUE(script_.logins.empty());
    EXPECT_EQ(script_.tray, nullptr);
    EXPECT_FALSE(bd::sys::SocketHasListener(bd::sys::CloseSocketPath(kMainWindowTitle)));
}

TEST_F(StartupTest, OnlyASingleArgumentIsTheLaunchArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string text;
        bool given;
    };
    // The text counts only when exactly one argument follows the program's name, and it is handed
    // on unparsed: JSON and "/restart" come out as they went in. With "a" and "b" neither is
    // picked; the result equals that of no argument.
    const Case cases[] = {
        {{"Brightdesk"}, "", false},
        {{"Brightdesk", R"({"userName":"a"})"}, R"({"userName":"a"})", true},
        {{"Brightdesk", "/restart"}, "/restart", true},
        {{"Brightdesk", "a", "b"}, "", false},
    };
    for (const Case& c : cases) {
        const LaunchArgument launch = ReadLaunchArgument(c.arguments);
        EXPECT_EQ(launch.text, c.text);
        EXPECT_EQ(launch.given, c.given);
    }
}

TEST_F(StartupTest, TheCloseRequestOfAPeerRunsTheOrdinaryClosePath) {
    // -1 means no answer yet. It is atomic because the peer's thread writes it while the test's
    // thread reads it.
    std::atomic<int> result{-1};
    std::thread peer;
    AppOptions options = Options();
    // InitInstance does not return while the dialog runs, so the request has to come from a second
    // thread, started once the dialog exists.
    options.onDialogCreated = [&](CKestrelroomDlg&) {
        peer = std::thread([&] {
            result =
                static_cast<int>(bd::sys::RequestClose(kMainWindowTitle, std::chrono::seconds(20)));
        });
    };
    {
        CKestrelroomApp app(std::move(options));
        // False comes back even after a full run of the dialog, as it does for a refused start;
        // dialogRan() is what tells the two apart.
        EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
        EXPECT_TRUE(app.dialogRan());
        EXPECT_EQ(crashInstalls_, 1);
        EXPECT_EQ(result.load(), -1) << "answered before the program's end";
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(crashRemovals_, 1);
        // Joined while the app still exists: the peer has to get its answer from ExitInstance,
        // without waiting for the app's destructor.
        peer.join();
    }
    EXPECT_EQ(result.load(), static_cast<int>(bd::sys::CloseResult::Closed));
    EXPECT_EQ(script_.logins.size(), 1u);
    ASSERT_NE(script_.tray, nullptr);
    EXPECT_TRUE(script_.tray->removed);
    // The machine is kept awake from the start, and the close path gives that up again.
    EXPECT_EQ(script_.awake, (std::vector<bool>{true, false}));
    // Nobody listens any more, and the next start may run.
    EXPECT_FALSE(bd::sys::SocketHasListener(bd::sys::CloseSocketPath(kMainWindowTitle)));
    bd::sys::InstanceLock next;
    EXPECT_TRUE(next.TryAcquire("Brightdesk.exe"));
}

TEST_F(StartupTest, AFailingCrashReporterEndsTheStartBeforeAnyWindow) {
    AppOptions options = Options();
    // Replaces the counting installer of Options(), so crashInstalls_ says nothing in this test.
    options.installCrashReporter = [](std::string& error) {
        error = "no signal handlers";
        return CrashReporterStart::Failed;
    };
    CKestrelroomApp app(std::move(options));
    EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
    EXPECT_FALSE(app.dialogRan());
    EXPECT_EQ(script_.tray, nullptr);
}

TEST_F(StartupTest, ConfigureIniIsReadAtStartWithItsDefaults) {
    struct Case {
        const char* ini;
        bool debug;
        int firstServer;
        int autostart;
        const char* wallpane;
    };
    // An empty file gives the defaults: no debug output, first server 1, autostart on, no address.
    // VersionType=0 selects server 0, while 7 ends as 1, just as a missing key does.
    const Case cases[] = {
        {"", false, 1, 1, ""},
        {"[ConfigInfo]\nDebug=1\nVersionType=0\n[Settings]\nAuto=0\n[IP]\nWallpaneIP=10.0.0.5\n",
         true, 0, 0, "10.0.0.5"},
        {"[configinfo]\nversiontype=7\n[settings]\nauto=1\n", false, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        // script_ lives through all rows, so without this the second row would find {1, 0} instead
        // of {0}.
        script_.autostartModes.clear();
        // No row expects 5, so a value left untouched by OnInitDialog cannot pass for one that was
        // set.
        FirstActivityServer = 5;
        // The file must be written before this: the debug flag is already checked below, ahead of
        // OnInitDialog.
        MakeDialog();
        EXPECT_EQ(DebugLoggingEnabled.load(), c.debug);
        EXPECT_TRUE(dialog_->OnInitDialog());
        Drain();
        EXPECT_EQ(FirstActivityServer.load(), c.firstServer);
        EXPECT_EQ(script_.autostartModes, std::vector<int>{c.autostart});
        EXPECT_EQ(dialog_->autostartValue(), c.autostart);
        EXPECT_EQ(dialog_->wallpaneAddress(), c.wallpane);
        dialog_->OnCloseDlg();
        dialog_.reset();
    }
    // The flag is global to the process and would otherwise carry over into later tests.
    DebugLoggingEnabled = false;
}

TEST_F(StartupTest, TheTrayMenuOffersExitOnlyDuringAForcedUpdate) {
    WriteIni("[Settings]\nAuto=1\n");
    MakeDialog();
    InitDialog();
    RecordingTray* tray = script_.tray;
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->added);
    EXPECT_EQ(tray->tip, QString::fromUtf16(kTrayTip));

    Send(WM_TRAY_ICON, kTrayIconId, kTrayRightButtonUp);
    ASSERT_EQ(tray->menus.size(), 1u);
    EXPECT_EQ(tray->menus[0],
              (std::vector<TrayMenuItem>{
                  {kTrayCommandUpdate, QStringLiteral("提示更新"), true, true},
                  {kTrayCommandAutoStart, QStringLiteral("开机自启动"), true, true}}));
    script_.forcedUpdate = true;
    script_.reminderOff = true;
    // Changed after the dialog's start, yet the next menu shows autostart unticked: the setting is
    // read afresh for each menu.
    WriteIni("[Settings]\nAuto=0\n");
    Send(WM_TRAY_ICON, kTrayIconId, kTrayRightButtonUp);
    ASSERT_EQ(tray->menus.size(), 2u);
    EXPECT_EQ(tray->menus[1],
              (std::vector<TrayMenuItem>{
                  {kTrayCommandUpdate, QStringLiteral("提示更新"), true, false},
                  {kTrayCommandAutoStart, QStringLiteral("开机自启动"), true, false},
                  {kTrayCommandExit, QStringLiteral("退出"), false, false}}));
    // Another icon's messages are not ours.
    EXPECT_EQ(dialog_->OnTrayNotify(7, kTrayRightButtonUp), 1);
    EXPECT_EQ(tray->menus.size(), 2u);
}

TEST_F(StartupTest, TheTrayCommandsToggleAutostartAndTheReminderAndExit) {
    WriteIni("[Settings]\nAuto=0\n");
    MakeDialog();
    InitDialog();
    RecordingTray* tray = script_.tray;
    // Drops the mode applied at start, so that {1, 0} below is the two toggles alone.
    script_.autostartModes.clear();
    tray->onCommand(kTrayCommandAutoStart);
    EXPECT_NE(Ini().find("Auto=1"), std::string::npos);
    tray->onCommand(kTrayCommandAutoStart);
    EXPECT_NE(Ini().find("Auto=0"), std::string::npos);
    EXPECT_EQ(script_.autostartModes, (std::vector<int>{1, 0}));
    tray->onCommand(kTrayCommandUpdate);
    EXPECT_EQ(script_.reminderToggles, 1);

    EXPECT_FALSE(tray->removed);
    // The command only posts the close; the icon goes once the event loop has run it.
    tray->onCommand(kTrayCommandExit);
    Drain();
    // The posted close ran the close path.
    EXPECT_TRUE(tray->removed);
    EXPECT_EQ(script_.awake.back(), false);
}

TEST_F(StartupTest, TheTipFollowsTheDownloadAndADoubleClickBringsAWindowBack) {
    MakeDialog();
    InitDialog();
    RecordingTray* tray = script_.tray;
    // With no progress text, a move of the pointer replaces the starting tip with an empty one and
    // shows an empty balloon.
    Send(WM_TRAY_ICON, kTrayIconId, kTrayMouseMove);
    EXPECT_TRUE(tray->tip.isEmpty());
    ASSERT_FALSE(tray->balloons.empty());
    EXPECT_TRUE(tray->balloons.back().text.isEmpty());
    script_.progressText = L"塔维联屏客户端更新包下载进度 42.00%";
    Send(WM_TRAY_ICON, kTrayIconId, kTrayMouseMove);
    EXPECT_EQ(tray->tip, QStringLiteral("塔维联屏客户端更新包下载进度 42.00%"));

    RecordingLoginFrame* login = Login();
    ASSERT_NE(login, nullptr);
    login->iconic = true;
    Send(WM_TRAY_ICON, kTrayIconId, kTrayLeftDoubleClick);
    EXPECT_EQ(login->restores, 1);
    // Once the course page is shown, the double click restores that page instead of the login
    // window.
    Send(WM_SHOW_CONTENT, PageRecordParam({}), 0);
    RecordingPageFrame* course = Slot(FrameSlot::CoursePage);
    course->iconic = true;
    Send(WM_TRAY_ICON, kTrayIconId, kTrayLeftDoubleClick);
    EXPECT_EQ(course->restores, 1);
}

TEST_F(StartupTest, WithoutAnyPointerTheTipKeepsUpWithTheDownload) {
    MakeDialog();
    dialog_->OnInitDialog();
    // The icon follows the login window's first paint.
    ASSERT_TRUE(bdtest::WaitUntil([&] { return script_.tray != nullptr; }));
    RecordingTray* tray = script_.tray;
    EXPECT_EQ(tray->tip, QString::fromUtf16(kTrayTip));
    // No download: the tip empties, as the pointer's first visit would leave it.
    ASSERT_TRUE(bdtest::WaitUntil([&] { return tray->tip.isEmpty(); }));
    for (const wchar_t* progress :
         {L"塔维联屏客户端更新包下载进度 12.50%", L"塔维联屏客户端更新包下载进度 100.00%"}) {
        // No tray message is sent in this test, so each new tip must come from the dialog's own
        // timer.
        script_.progressText = progress;
        ASSERT_TRUE(
            bdtest::WaitUntil([&] { return tray->tip == QString::fromStdWString(progress); }));
    }
    // The timer changes the tip only; a balloon stays until a click.
    EXPECT_TRUE(tray->balloons.empty());
    dialog_->OnCloseDlg();
    EXPECT_TRUE(tray->removed);
}

TEST_F(StartupTest, AStartedDownloadIsAnnouncedInABalloon) {
    // The result 1 makes the start announce a download; any other balloon would break the count of
    // one below.
    script_.updateResult = 1;
    MakeDialog();
    InitDialog();
    ASSERT_EQ(script_.tray->balloons.size(), 1u);
    EXPECT_EQ(script_.tray->balloons[0].text, QString::fromUtf16(kDownloadingBalloon));
    EXPECT_EQ(script_.tray->balloons[0].title, QString::fromUtf16(kBalloonTitle));
    EXPECT_EQ(script_.tray->balloons[0].timeoutMs, 3000);
}

TEST_F(StartupTest, BesideTheBigScreenClientTheProgramEndsAfterItsMessage) {
    script_.bigScreenRunning = true;
    // The answer is queued beforehand because the message comes up inside DoModal, where the test
    // has no turn to reply.
    script_.hintAnswers = {1};
    MakeDialog();
    dialog_->DoModal();  // returns once the posted close has run
    ASSERT_EQ(script_.hints.size(), 1u);
    EXPECT_EQ(script_.hints[0].layout, QStringLiteral("ErrorUI.xml"));
    EXPECT_EQ(script_.hints[0].text, QString::fromUtf16(kBigScreenRunningText));
    EXPECT_EQ(script_.hints[0].hintKind, 0);
    EXPECT_FALSE(script_.hints[0].finishClassOnAgree);
    EXPECT_TRUE(script_.logins.empty());
    EXPECT_EQ(script_.tray, nullptr);
}

TEST_F(StartupTest, WithoutTheCompanionWindowNoSignInIsOffered) {
    MakeDialog({}, false, false);
    // OnInitDialog reports failure here, yet unlike beside the big-screen client the tray icon is
    // still created.
    EXPECT_FALSE(dialog_->OnInitDialog());
    Drain();
    EXPECT_TRUE(script_.logins.empty());
    EXPECT_NE(script_.tray, nullptr);
}

}  // namespace
}  // namespace bdtest
