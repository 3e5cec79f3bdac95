// The BrightdeskUpdate program on a private X desktop, answered and read as a
// user would: its boxes are found by their title, their text is read off the
// screen and they are answered with the keyboard.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/service_settings.h"
#include "platform/sys/close_request.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/unique_fd.h"
#include "tests/support/child_program.h"
#include "tests/support/hostile_answers.h"
#include "tests/support/small_disk.h"
#include "tests/support/x_desktop.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/ask.h"
#include "updater/ini_file.h"

namespace {

using namespace std::chrono_literals;
using bd::updater::kAskInstallNow;
using bd::updater::kAskUpdateNow;
using bd::updater::kInstallerCannotStart;

constexpr auto kWindowWait = 60s;

// The updater runs as a process of its own here, so a test can only see its boxes, its exit code,
// its debug output, the files it leaves and the requests the service received.
class Desktop : public testing::Test {
protected:
    // WriteServiceIni ends its file with the [Update] section, so the timeout line handed to it
    // becomes a key of that section.
    void SetUp() override {
        world.InstallMainProgram();
        // A silence of 2 s counts as a stalled download here, so the test runs in seconds.
        world.WriteServiceIni("StallTimeoutMs=2000\r\n");
    }

    // Its debug output goes to output().
    std::unique_ptr<bdtest::ChildProgram> StartUpdater(std::vector<std::string> args = {}) {
        // BRIGHTDESK_HOME points the program at the world's folder, where the ini files and the
        // main program are, and DISPLAY puts its boxes on the test's own screen.
        return std::make_unique<bdtest::ChildProgram>(
            bdtest::UpdaterProgram(), args,
            std::vector<std::string>{"BRIGHTDESK_HOME=" + world.appDir(),
                                     "DISPLAY=" + bdtest::TestDisplay(), "QT_QPA_PLATFORM=xcb"},
            output());
    }
    std::string output() const { return world.Path("updater-output.txt"); }

    // What Update/ holds (folders end in '/').
    std::set<std::string> UpdateFolderEntries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(world.updateFolder())) {
            names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        }
        return names;
    }

    // Answers the updater's next box, which must say `text`, with `key`.
    std::string Answer(const char16_t* text, unsigned long key) {
        // An empty result is what the tests take as success. Compared with ASSERT_EQ, any other
        // result is printed and ends the test before it waits for a box that will not come.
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
    // A queued answer serves one request. The second run's download is then answered normally from
    // the published package.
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
    // 100 * 1024 = 102400 bytes are on disk, at offsets 0 to 102399. The resume asks for the last
    // of them again, so the new data overlaps the file by one byte, and the whole-file comparison
    // below shows that it was not stored twice.
    EXPECT_EQ(downloads[1].Header("Range"), "bytes=102399-");
    EXPECT_TRUE(bdtest::ReadFile(world.packagePath()) == package) << "the file came out whole";
    EXPECT_TRUE(bdtest::WaitForFile(world.marker(), kWindowWait)) << "and it installed";
}

TEST_F(Desktop, AnInstallerThatCannotStartIsToldAndKept) {
    // The signature is good, but the script's first line names an interpreter that does not exist,
    // so the package passes verification and fails only when the system tries to start it.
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
    // The queued answer takes the place of the version query's reply, so the run never learns of
    // the published package. The UPDATE argument makes this a check the user asked for, whose
    // failure gets a box.
    world.service.Queue(classroom::kApkInfoPath, classroom::Answer::Json(bdtest::DeeplyNested()));
    auto updater = StartUpdater({"UPDATE"});
    ASSERT_EQ(Answer(bd::updater::kCheckFailed, bdtest::kKeyReturn), "");
    EXPECT_EQ(updater->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_TRUE(world.service.Requests(classroom::kPackagePath).empty());
}

// A package name is taken as far as the folder can hold it; a longer one is
// refused before any byte of it is fetched.
TEST_F(Desktop, APackageNameTheFolderCannotHoldIsRefusedBeforeAnyByteIsFetched) {
    struct Case {
        // With the suffix, 250 characters make a name of 254 bytes, within the limit of 255, and
        // 252 make 256, one too many.
        size_t characters;  // ".run" follows
        bool installs;
    } cases[] = {{250, true}, {252, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        // Both cases share one world, so what the first left behind must go: its marker and its
        // recorded requests would count for the second.
        std::filesystem::remove(world.marker());
        world.service.ClearRequests();
        const std::string name(c.characters, 'n');
        world.Publish(world.MakePackage(4096, &world.key), "2.1.7", 0, name);

        auto updater = StartUpdater();
        ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
        if (c.installs) {
            ASSERT_EQ(Answer(kAskInstallNow, bdtest::kKeyReturn), "");
        }
        EXPECT_EQ(updater->Wait(kWindowWait), std::optional<int>(0));
        EXPECT_EQ(world.service.Requests(classroom::kPackagePath).size(), c.installs ? 1u : 0u);
        // The refused case waits 0 s, which looks just once. That is enough, as the updater has
        // ended by then and no installer was started that could still write the marker.
        EXPECT_EQ(bdtest::WaitForFile(world.marker(), c.installs ? kWindowWait : 0s), c.installs);
        const std::string printed = bdtest::ReadFile(output());
        EXPECT_EQ(printed.find("not a plain file name of at most 255 bytes") != std::string::npos,
                  !c.installs)
            << printed;
        EXPECT_EQ(printed.find("package not verified"), std::string::npos) << printed;
    }
}

// A disk without room for the verified copy: told as such, and the sound
// package stays, so that the next run, with room, installs it after fetching
// its last byte again.
TEST_F(Desktop, NoRoomForTheVerifiedCopyIsToldAndThePackageKept) {
    // The package of 2.5 MiB fits on a disk of 4 MiB, but together with its verified copy it would
    // need 5 MiB. The later resize to 16 MiB makes room for both.
    bdtest::SmallDisk disk(world.updateFolder(), 4 * 1024 * 1024);
    if (!disk.ok()) {
        GTEST_SKIP() << disk.reason();
    }
    const std::string package = world.MakePackage(2560 * 1024, &world.key);
    world.Publish(package, "2.1.7");

    auto first = StartUpdater();
    ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(kAskInstallNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(bd::updater::kNoRoom, bdtest::kKeyReturn), "");
    EXPECT_EQ(first->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_TRUE(bdtest::ReadFile(world.packagePath()) == package) << "the package is kept";
    EXPECT_EQ(FileIni(u"Version"), "2.1.7");
    // The exact set shows that the failed copy left no partial file or folder behind.
    EXPECT_EQ(UpdateFolderEntries(), (std::set<std::string>{"BrightdeskSetup.run", "file.ini"}));
    EXPECT_FALSE(std::filesystem::exists(world.marker()));
    EXPECT_NE(bdtest::ReadFile(output()).find("No space left on device"), std::string::npos);

    ASSERT_TRUE(disk.Resize(16 * 1024 * 1024));
    auto second = StartUpdater();
    ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(kAskInstallNow, bdtest::kKeyReturn), "");
    EXPECT_EQ(second->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_TRUE(bdtest::WaitForFile(world.marker(), kWindowWait));
    const auto downloads = world.service.Requests(classroom::kPackagePath);
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[1].Header("Range"), "bytes=" + std::to_string(package.size() - 1) + "-");
}

// While the updater waits for the main program to answer its close request,
// another process puts an unsigned script in place of every file in Update/
// (and at the name a verified copy once had): what starts is still the signed
// package that was verified.
TEST_F(Desktop, AFileSwappedInWhileTheMainProgramClosesNeverRuns) {
    // This replaces the Service.ini from SetUp, so the 2 s stall timeout no longer applies. The
    // long close wait gives the swap below its time: the updater must not give up on the answer
    // before the files are replaced.
    world.WriteServiceIni("[Updater]\r\nCloseWaitMs=60000\r\n");
    world.Publish(world.MakePackage(4096, &world.key), "2.1.7");
    const std::string unsignedMarker = world.Path("unsigned.marker");
    const std::string unsignedScript = "#!/bin/sh\necho ran > '" + unsignedMarker + "'\nexit 0\n";
    // This test stands in for the main program: it holds its close socket.
    bd::sys::UniqueFd listener(bd::sys::ListenOnSocketPath(bd::sys::CloseSocketPath("Brightdesk")));
    // The socket must be listening before the updater starts, or its close request would find
    // nobody to answer it.
    ASSERT_TRUE(listener.ok());

    auto updater = StartUpdater();
    ASSERT_EQ(Answer(kAskUpdateNow, bdtest::kKeyReturn), "");
    ASSERT_EQ(Answer(kAskInstallNow, bdtest::kKeyReturn), "");
    pollfd pending{listener.get(), POLLIN, 0};
    ASSERT_EQ(poll(&pending, 1, 60000), 1) << "no close request came";
    bd::sys::UniqueFd closing(accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    ASSERT_TRUE(closing.ok());
    char request[16] = {};
    pollfd readable{closing.get(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 10000), 1);
    ASSERT_GT(read(closing.get(), request, sizeof request - 1), 0);
    EXPECT_EQ(std::string(request), bd::sys::kCloseRequestLine);

    // The list is complete before the first file is replaced, so the walk never meets the .swap
    // files. It goes into subfolders too, in case the verified copy lies in one, and leaves
    // file.ini alone. The name given first is written even if nothing is there.
    std::vector<std::filesystem::path> targets{world.updateFolder() +
                                               "verified-BrightdeskSetup.run"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.updateFolder())) {
        if (entry.is_regular_file() && entry.path().filename() != "file.ini") {
            targets.push_back(entry.path());
        }
    }
    for (const auto& target : targets) {
        const std::string swap = target.string() + ".swap";
        std::ofstream(swap, std::ios::binary | std::ios::trunc) << unsignedScript;
        std::filesystem::permissions(swap, std::filesystem::perms::owner_all);
        // Renaming puts a new file at the name and leaves the old one untouched for a descriptor
        // that is already open. Writing into the target would instead change the bytes behind such
        // a descriptor.
        std::filesystem::rename(swap, target);
    }
    const std::string answer(bd::sys::kClosedAnswerLine);
    // Up to this answer the updater is still waiting, so every target has been replaced by the
    // time it starts the installer.
    ASSERT_EQ(write(closing.get(), answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));

    EXPECT_EQ(updater->Wait(kWindowWait), std::optional<int>(0));
    ASSERT_TRUE(bdtest::WaitForFile(world.marker(), kWindowWait)) << "the signed package ran";
    EXPECT_EQ(bdtest::ReadFile(world.marker()), "started\n");
    EXPECT_FALSE(std::filesystem::exists(unsignedMarker));
    for (const std::string& entry : UpdateFolderEntries()) {
        EXPECT_FALSE(entry.ends_with("/")) << "a folder was left behind: " << entry;
    }
}

// Settings an update needs, missing: the message names them, and nothing is
// fetched that could not be used.
TEST_F(Desktop, AMissingSettingIsNamedAndNothingIsFetched) {
    struct Case {
        const char* name;
        std::string serviceIni;
        std::vector<std::string> args;
        const char* section;
        const char* key;
        // Version queries expected. Without signer keys the server is still asked once before the
        // gap is reported; without a server there is nothing to ask.
        size_t queries;
    } cases[] = {
        {"no signer keys",
         "[Servers]\r\nApps=" + world.service.BaseUrl() + "\r\n",
         {},
         "Update",
         "SignerKeys",
         1},
        {"no apps server",
         "[Update]\r\nSignerKeys=" + world.key.publicKey + "\r\n",
         {"UPDATE"},
         "Servers",
         "Apps",
         0},
    };
    world.Publish(world.MakePackage(4096, &world.key), "2.1.7", 1);
    // One main program runs through both cases. The published version is forced, which would
    // otherwise end it, so its survival shows that the settings are checked first.
    bdtest::StandIn& main = world.StartMainProgram();
    ASSERT_TRUE(main.ready());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.service.ClearRequests();
        // Removed so that its presence after the run tells whether the updater wrote it: it does
        // with a server to point at and does not without one.
        std::filesystem::remove(world.Path("Update.ini"));
        std::ofstream(world.Path("Service.ini"), std::ios::binary | std::ios::trunc)
            << c.serviceIni;

        auto updater = StartUpdater(c.args);
        const QString missing = QString::fromStdWString(MissingSettingText(c.section, c.key));
        ASSERT_EQ(peer.AnswerBox(Utf16ToUtf8(bd::updater::kCaption), missing, bdtest::kKeyReturn,
                                 kWindowWait),
                  "");
        EXPECT_EQ(updater->Wait(kWindowWait), std::optional<int>(0));
        EXPECT_EQ(world.service.Requests(classroom::kApkInfoPath).size(), c.queries);
        EXPECT_TRUE(world.service.Requests(classroom::kPackagePath).empty());
        EXPECT_NE(bdtest::ReadFile(output()).find(missing.toStdString()), std::string::npos)
            << bdtest::ReadFile(output());
        EXPECT_FALSE(main.WaitForExit(0ms)) << "a forced update ends nothing it cannot install";
        EXPECT_EQ(std::filesystem::exists(world.Path("Update.ini")), c.queries > 0)
            << "no empty Update.ini is left";
    }
}

}  // namespace
