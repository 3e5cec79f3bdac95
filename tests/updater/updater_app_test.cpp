// The updater application in this process, end to end: the lock, the
// decision, the window with its worker, the stand-in main program and the
// local classroom service.
#include "updater/update_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sys/instance_lock.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/ini_file.h"
#include "updater/update_dialog.h"
#include "updater/xprogress_ctrl.h"

namespace {

using namespace bd::updater;
using namespace std::chrono_literals;

// Each test starts with an Update.ini that points at the local service and a signed package
// published there as 2.1.7. The world is declared first, so the service outlives the other
// members. The app itself is local to each test and is gone before them.
class App : public testing::Test {
protected:
    void SetUp() override {
        world.WriteUpdateIni();
        package = world.MakePackage(200000, &world.key);
        world.Publish(package, "2.1.7");
    }

    std::unique_ptr<CtwUpdateApp> MakeApp() {
        CtwUpdateApp::Options options;
        options.ask = &ask;
        // The app owns the tray; lastTray only borrows it and must not be used once the app is
        // gone. traysMade counts the calls, so 0 proves that no tray was ever built.
        options.makeTray = [this] {
            ++traysMade;
            auto tray = std::make_unique<bdtest::FakeTray>();
            lastTray = tray.get();
            return tray;
        };
        return std::make_unique<CtwUpdateApp>(job, world.settings, options);
    }

    bdtest::UpdaterWorld world;
    bdtest::ScriptedAsk ask;
    UpdateJob job;
    std::string package;
    int traysMade = 0;
    bdtest::FakeTray* lastTray = nullptr;
};

TEST_F(App, ASilentStartWithNothingNewerShowsNothing) {
    world.InstallMainProgram();
    // 2.1.6.20855 does not count as newer here. The old package is laid down so that its absence
    // afterwards shows that the check removed it.
    world.Publish(package, "2.1.6.20855");
    std::ofstream(world.packagePath()) << "old";
    auto app = MakeApp();
    EXPECT_FALSE(app->InitInstance(u""));
    EXPECT_EQ(app->checkResult(), 0);
    EXPECT_EQ(app->dialog(), nullptr);
    EXPECT_EQ(traysMade, 0) << "no icon";
    EXPECT_TRUE(ask.texts().empty());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(world.packagePath()));
    EXPECT_TRUE(app->ExitInstance());
}

TEST_F(App, ANewerVersionIsDownloadedAndTheMainProgramHandsOver) {
    bdtest::StandIn& main = world.StartMainProgram();
    ASSERT_TRUE(main.ready());
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance(u""));
    ASSERT_NE(app->dialog(), nullptr);
    EXPECT_FALSE(app->dialog()->isVisible());
    app->Run();  // until the worker's finish ends the window
    EXPECT_TRUE(app->dialog()->ended());
    ASSERT_NE(lastTray, nullptr);
    EXPECT_EQ(lastTray->balloons.size(), 1u);
    EXPECT_FALSE(lastTray->shown) << "the icon went with the window";
    EXPECT_TRUE(app->ExitInstance());

    // The installer is a process of its own and may still be running when ExitInstance returns, so
    // its marker is waited for.
    ASSERT_TRUE(bdtest::WaitForFile(world.marker(), 10s));
    EXPECT_EQ(bdtest::ReadFile(world.marker()), "closed-first\n");
    EXPECT_TRUE(main.WaitForExit(5s));
    EXPECT_EQ(ask.texts(), (std::vector<std::u16string>{kAskUpdateNow, kAskInstallNow}));
}

TEST_F(App, AForcedUpdateEndsTheMainProgramAndComesUpOnTop) {
    world.Publish(package, "2.1.7", 1);
    bdtest::StandIn& main = world.StartMainProgram();
    ASSERT_TRUE(main.ready());
    ask.Queue(true);   // the forced question
    ask.Queue(false);  // not now: the window stays until the worker ends
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance(u""));
    bool onTop = false;
    QObject::connect(app->dialog(), &CtwUpdateDlg::finished,
                     [&] { onTop = app->dialog()->windowFlags() & Qt::WindowStaysOnTopHint; });
    app->Run();
    // A timeout of 0 polls once without waiting, so true means the program was gone already.
    // killedBySignal tells this from a program that closed on request.
    EXPECT_TRUE(main.WaitForExit(0ms)) << "ended before the question";
    EXPECT_TRUE(main.killedBySignal());
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(app->ExitInstance());
    EXPECT_FALSE(std::filesystem::exists(world.marker()));
}

TEST_F(App, ASecondUpdaterEndsAtOnce) {
    bd::sys::InstanceLock first;
    ASSERT_TRUE(first.TryAcquire(kInstanceLockName));
    auto app = MakeApp();
    EXPECT_FALSE(app->InitInstance(u"UPDATE"));
    EXPECT_TRUE(world.service.Requests().empty()) << "no check at all";
    EXPECT_TRUE(ask.texts().empty());
    first.Release();
    auto next = MakeApp();
    world.InstallMainProgram();
    world.Publish(package, "2.1.6.20855");
    // InitInstance is false for both apps, for different reasons. The single request shows that
    // this one got past the lock and made its check.
    EXPECT_FALSE(next->InitInstance(u""));
    EXPECT_EQ(world.service.Requests(classroom::kApkInfoPath).size(), 1u);
}

TEST_F(App, AFinishedFreshDownloadReadsAsFinished) {
    world.InstallMainProgram();
    // Not a whole number of KiB, so the position cannot pass the range.
    const std::string large = world.MakePackage(3 * 1024 * 1024, &world.key);
    // With 2048 bytes the range would be 2047 / 1024 = 1 and the position 2048 / 1024 = 2, past
    // the end. With 2049 bytes both are 2.
    ASSERT_NE(large.size() % 1024, 0u);
    world.Publish(large, "2.1.7");
    // Written by the poll timer in the main thread and read by the worker, hence atomic.
    std::atomic<bool> finishedShown{false};
    ask.Queue(true);   // update now
    ask.Queue(false);  // install later: the window keeps showing its progress meanwhile
    // Runs on the worker's thread and holds it at the install question while the window's timer
    // goes on in app->Run(). The loop gives up after 3000 rounds of 10 ms, about 30 s, so a
    // missing end text fails the test and does not hang it.
    ask.onAsk = [&](const std::u16string& text) {
        for (int i = 0; i < 3000 && text == kAskInstallNow && !finishedShown; ++i) {
            std::this_thread::sleep_for(10ms);  // until the window's timer has shown the end
        }
    };
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance(u""));
    QString tipWhenFinished;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!finishedShown &&
            app->dialog()->progress()->ShownText() == QStringLiteral("下载完成")) {
            tipWhenFinished = lastTray->tips.back();
            finishedShown = true;
        }
    });
    poll.start(10);
    app->Run();
    EXPECT_TRUE(finishedShown);
    EXPECT_EQ(tipWhenFinished, QStringLiteral("鹰堂客户端更新程序 100.00%"));
    EXPECT_EQ(app->dialog()->progressRange().range, static_cast<int32_t>((large.size() - 1) / 1024))
        << "the total counts no byte twice";
    EXPECT_TRUE(app->ExitInstance());
    EXPECT_EQ(bdtest::ReadFile(world.packagePath()), large);
}

TEST_F(App, AServerQuietAfterItsHeadersHasTheNewVersionRecorded) {
    world.InstallMainProgram();
    world.settings.downloadStallTimeoutMs = 1000;  // so that the run ends in seconds
    std::filesystem::create_directories(world.updateFolder());
    std::ofstream(world.packagePath(), std::ios::binary) << std::string(5000, 'Z');
    std::ofstream(world.updateFolder() + "file.ini")
        << "[UpdateInfo]\r\nType=0\r\nVersion=2.1.6.9\r\n";
    classroom::Answer quiet = classroom::Answer::Status(200, package);
    quiet.stallAfter = 0;
    world.service.Queue(classroom::kPackagePath, quiet);
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance(u""));
    // Looked at while the worker waits for the body.
    bool recordedWhileWaiting = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CIniFile doc(world.updateFolder() + "file.ini");
        std::error_code ec;
        // All must hold at the same moment: the download has begun in the window, file.ini names
        // the new version and the package file is empty. The error code keeps a file that does not
        // exist yet from throwing inside the event loop.
        if (app->dialog()->timerActive() && doc.Load() &&
            doc.GetString(u"UpdateInfo", u"Version", u"") == u"2.1.7" &&
            std::filesystem::file_size(world.packagePath(), ec) == 0 && !ec) {
            recordedWhileWaiting = true;
            poll.stop();
        }
    });
    poll.start(10);
    app->Run();  // until the silence ends the download
    EXPECT_TRUE(recordedWhileWaiting);
    EXPECT_EQ(app->dialog()->progressRange().range,
              static_cast<int32_t>((package.size() - 1) / 1024));
    EXPECT_EQ(app->dialog()->progressRange().position, 0);
    EXPECT_TRUE(app->ExitInstance());
    EXPECT_EQ(std::filesystem::file_size(world.packagePath()), 0u) << "the old partial was emptied";
    EXPECT_EQ(ask.texts(), std::vector<std::u16string>{kAskUpdateNow});
}

TEST_F(App, QuittingDuringTheDownloadStopsTheWorkerPromptly) {
    world.InstallMainProgram();
    classroom::Answer slow = classroom::Answer::Status(200, package);
    // The body stops at 50000 of some 200000 bytes, which leaves the worker waiting on an open
    // connection.
    slow.stallAfter = 50000;
    world.service.Queue(classroom::kPackagePath, slow);
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance(u""));
    // Quit from the tray as soon as the first part is on disk.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(world.packagePath(), ec);
        // The handler is tested first because calling an empty function would throw. The timer is
        // stopped before quitting so that it cannot quit twice.
        if (!ec && size >= 50000 && lastTray->onQuit) {
            poll.stop();
            lastTray->onQuit();
        }
    });
    poll.start(10);
    app->Run();
    // The clock starts after Run has returned, so it measures ExitInstance alone, which must not
    // sit out the stalled connection.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(app->ExitInstance());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(std::filesystem::file_size(world.packagePath()), 50000u) << "kept for the next run";
    EXPECT_EQ(ask.texts(), std::vector<std::u16string>{kAskUpdateNow});
}

}  // namespace
