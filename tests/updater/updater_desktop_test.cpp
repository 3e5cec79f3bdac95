// The BrightdeskUpdate program on a private X desktop, answered and read as a
// user would: its boxes are found by their title, their text is read off the
// screen and they are answered with the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/text_convert.h"
#include "tests/support/child_program.h"
#include "tests/support/hostile_answers.h"
#include "tests/support/x_desktop.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/ask.h"
#include "updater/ini_file.h"

namespace {

using namespace std::chrono_literals;
using bd::updater::kAskForcedUpdate;
using bd::updater::kAskInstallNow;
using bd::updater::kAskUpdateNow;
using bd::updater::kInstallerCannotStart;

constexpr auto kWindowWait = 60s;

class Desktop : public testing::Test {
protected:
    void SetUp() override {
        world.InstallMainProgram();
        // A silence of 2 s counts as a stalled download here, so the test runs in seconds.
        world.WriteServiceIni("StallTimeoutMs=2000\r\n");
    }

    std::unique_ptr<bdtest::ChildProgram> StartUpdater(std::vector<std::string> args = {},
                                                       std::vector<std::string> moreEnv = {}) {
        std::vector<std::string> env{"BRIGHTDESK_HOME=" + world.appDir(),
                                     "DISPLAY=" + bdtest::TestDisplay(), "QT_QPA_PLATFORM=xcb"};
        env.insert(env.end(), moreEnv.begin(), moreEnv.end());
        return std::make_unique<bdtest::ChildProgram>(bdtest::UpdaterProgram(), args, env);
    }

    // Answers the updater's next box, which must say `text`, with `key`.
    std::string Answer(const char16_t* text, unsigned long key) {
        return peer.AnswerBox(Utf16ToUtf8(bd::updater::kCaption), QString::fromStdU16String(text),
                              key, kWindowWait);
    }

    std::string FileIni(const char16_t* key) const {
        bd::updater::CIniFile doc(world.updateFolder() + "file.ini");
        doc.Load();
        return Utf16ToUtf8(doc.GetString(u"UpdateInfo", key, u"<none>"));
    }

    bdtest::UpdaterWorld world;
    bdtest::XPeer peer;
};

TEST_F(Desktop, AStalledDownloadEndsAndTheNextRunResumesIt) {
    const std::string package = world.MakePackage(10 * 1024 * 1024, &world.key);
    world.Publish(package, "2.1.7");
    // The headers and 100 KB, then nothing, with the connection left open.
    classroom::Answer stalled = classroom::Answer::Status(200, package);
    stalled.contentType = "application/octet-stream";
    stalled.stallAfter = 100 * 1024;
    world.service.Queue(classroom::kPackagePath, stalled);

    auto first = StartUpdater();
    ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
    EXPECT_EQ(first->Wait(kWindowWait), std::optional<int>(0)) << "the failure path ends the run";
    EXPECT_EQ(std::filesystem::file_size(world.packagePath()), 100u * 1024) << "kept to resume";
    EXPECT_EQ(FileIni(u"Version"), "2.1.7");
    EXPECT_FALSE(std::filesystem::exists(world.marker()));

    auto second = StartUpdater();
    ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(kAskInstallNow, bdtest::kKeyReturn), "");
    EXPECT_EQ(second->Wait(kWindowWait), std::optional<int>(0));
    const auto downloads = world.service.Requests(classroom::kPackagePath);
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0].Header("Range"), "");
    EXPECT_EQ(downloads[1].Header("Range"), "bytes=102399-");
    EXPECT_TRUE(bdtest::ReadFile(world.packagePath()) == package) << "the file came out whole";
    EXPECT_TRUE(bdtest::WaitForFile(world.marker(), kWindowWait)) << "and it installed";
}

TEST_F(Desktop, QtsOwnTextsAreChineseUnderTheCLocale) {
    // A forced update shows the window; the download holds, so it stays.
    world.WriteServiceIni("StallTimeoutMs=120000\r\n");
    const std::string package = world.MakePackage(1024 * 1024, &world.key);
    world.Publish(package, "2.1.7", 1);
    classroom::Answer stalled = classroom::Answer::Status(200, package);
    stalled.contentType = "application/octet-stream";
    stalled.stallAfter = 100 * 1024;
    world.service.Queue(classroom::kPackagePath, stalled);

    auto updater = StartUpdater({}, {"LANG=C", "LC_ALL=C", "LANGUAGE="});
    ASSERT_EQ(Answer(kAskForcedUpdate, bdtest::kKeyReturn), "");
    const bdtest::XWindowId window =
        peer.WaitForWindow(Utf16ToUtf8(bd::updater::kCaption), kWindowWait);
    ASSERT_NE(window, 0u);
    // The notes' own menu, Qt's: "复制", "全选".
    peer.Click(peer.Geometry(window).topLeft() + QPoint(300, 150), 3);
    EXPECT_TRUE(peer.WaitForText(0, QStringLiteral("全选"), kWindowWait));
}

TEST_F(Desktop, AnInstallerThatCannotStartIsToldAndKept) {
    const std::string package = world.MakePackage(4096, &world.key, "/nonexistent/sh");
    world.Publish(package, "2.1.7");

    auto updater = StartUpdater();
    ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(kAskInstallNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(kInstallerCannotStart, bdtest::kKeyReturn), "");
    EXPECT_EQ(updater->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_TRUE(bdtest::ReadFile(world.packagePath()) == package) << "the package is kept";
    EXPECT_EQ(FileIni(u"Version"), "2.1.7");
    EXPECT_EQ(FileIni(u"Type"), "0");
    EXPECT_FALSE(std::filesystem::exists(world.marker()));
}

TEST_F(Desktop, AnAskedCheckAgainstADeeplyNestedAnswerTellsItFailed) {
    world.Publish(world.MakePackage(4096, &world.key), "2.1.7");
    world.service.Queue(classroom::kApkInfoPath, classroom::Answer::Json(bdtest::DeeplyNested()));
    auto updater = StartUpdater({"UPDATE"});
    ASSERT_EQ(Answer(bd::updater::kCheckFailed, bdtest::kKeyReturn), "");
    EXPECT_EQ(updater->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_TRUE(world.service.Requests(classroom::kPackagePath).empty());
}

}  // namespace
