// The Brightdesk program's update on a private X desktop: the install, what
// it tells when a package cannot start, and the answers it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "common/service_settings.h"
#include "platform/sys/close_request.h"
#include "platform/sys/text_convert.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/app/update_desktop_fixture.h"
#include "tests/support/hostile_answers.h"
#include "tests/support/small_disk.h"
#include "tools/classroom-service/apps_endpoints.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

TEST_F(UpdateDesktop, AnInstallerThatCannotStartKeepsTheProgramOpenAndSaysSo) {
    const std::string package = Publish("/nonexistent/sh");
    auto program = StartProgram();
    ASSERT_TRUE(program->started());
    ASSERT_EQ(Answer(kUpdateAskNow, kKeyReturn), "");
    ASSERT_EQ(Answer(kUpdateAskInstall, kKeyReturn), "");
    ASSERT_EQ(Answer(kUpdateInstallerCannotStart, kKeyReturn), "");

    EXPECT_TRUE(home_.Read("Update/BrightdeskSetup.run") == package) << "the package is kept";
    // Still running: it answers the close request and ends through it.
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
    EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0));
}

TEST_F(UpdateDesktop, NestedOrHugeVersionAnswersNeitherCrashNorFloodTheDebugOutput) {
    WriteConfigureIni();
    const std::string newer = R"({"result":1,"msg":{"apkInfo":{"version":"9.9.9.9"}}})";
    for (const auto& hostile : {classroom::Answer::Json(DeeplyNested()), Padded(newer)}) {
        SCOPED_TRACE(hostile.padTo ? "huge" : "nested");
        service_.ClearRequests();
        service_.Queue(classroom::kApkInfoPath, hostile);
        auto program = StartProgram(debugOutput());
        ASSERT_TRUE(program->started());
        // "init error!" comes once the answer has been read and refused.
        const std::string printed =
            WaitForText(home_, "debug-output.txt", "init error!", kWindowWait);
        ASSERT_NE(printed.find("init error!"), std::string::npos) << printed.size();
        EXPECT_EQ(printed.find("ParseApkInfo() | answer not read: over") != std::string::npos,
                  hostile.padTo.has_value());
        EXPECT_LT(printed.size(), 64u * 1024) << "the answer shows only its start";
        // Still the one program that started: it answers the close request.
        EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
        EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0));
        EXPECT_EQ(service_.Requests(classroom::kApkInfoPath).size(), 1u)
            << "no restart asked again";
    }
    EXPECT_LT(service_.BytesSent(classroom::kApkInfoPath), kMostSentBeforeTheStop);
}

// A package name is taken as far as the update folder can hold it; a longer
// one is refused before any byte of it is fetched, and nothing is said about
// a signature.
TEST_F(UpdateDesktop, APackageNameTheFolderCannotHoldIsRefusedBeforeAnyByteIsFetched) {
    WriteConfigureIni();
    struct Case {
        size_t characters;  // ".run" follows
        bool installs;
    } cases[] = {{250, true}, {252, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        service_.ClearRequests();
        std::filesystem::remove(marker());
        PublishMarking(0, std::string(c.characters, 'n'));
        auto program = StartProgram(debugOutput());
        ASSERT_TRUE(program->started());
        ASSERT_EQ(Answer(kUpdateAskNow, kKeyReturn), "");
        if (c.installs) {
            ASSERT_EQ(Answer(kUpdateAskInstall, kKeyReturn), "");
            EXPECT_TRUE(WaitForText(home_, "installer.marker", "ran", kWindowWait) == "ran\n");
            EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0)) << "closed for it";
        } else {
            const std::string printed = WaitForText(
                home_, "debug-output.txt", "no file name of at most 255 bytes", kWindowWait);
            EXPECT_NE(printed.find("no file name of at most 255 bytes"), std::string::npos);
            EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
            EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0));
        }
        EXPECT_EQ(service_.Requests(classroom::kPackagePath).size(), c.installs ? 1u : 0u);
        EXPECT_EQ(home_.Read("debug-output.txt").find("package not verified"), std::string::npos);
    }
}

// A disk without room for the verified copy: told as such, the sound package
// kept and the program open; with room, the next start installs.
TEST_F(UpdateDesktop, NoRoomForTheVerifiedCopyIsToldAndThePackageKept) {
    SmallDisk disk(updateFolder(), 4 * 1024 * 1024);
    if (!disk.ok()) {
        GTEST_SKIP() << disk.reason();
    }
    WriteConfigureIni();
    const std::string package = PublishMarking(2560 * 1024);

    auto first = StartProgram(debugOutput());
    ASSERT_TRUE(first->started());
    ASSERT_EQ(Answer(kUpdateAskNow, kKeyReturn), "");
    ASSERT_EQ(Answer(kUpdateAskInstall, kKeyReturn), "");
    ASSERT_EQ(Answer(kUpdateNoRoom, kKeyReturn), "");
    EXPECT_TRUE(home_.Read("Update/BrightdeskSetup.run") == package) << "the package is kept";
    EXPECT_EQ(Entries(updateFolder()), std::set<std::string>{"BrightdeskSetup.run"});
    EXPECT_NE(home_.Read("debug-output.txt").find("No space left on device"), std::string::npos);
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
    EXPECT_EQ(first->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_FALSE(std::filesystem::exists(marker()));

    ASSERT_TRUE(disk.Resize(16 * 1024 * 1024));
    auto second = StartProgram(debugOutput());
    ASSERT_EQ(Answer(kUpdateAskNow, kKeyReturn), "");
    ASSERT_EQ(Answer(kUpdateAskInstall, kKeyReturn), "");
    EXPECT_EQ(WaitForText(home_, "installer.marker", "ran", kWindowWait), "ran\n");
    EXPECT_EQ(second->Wait(kWindowWait), std::optional<int>(0));
}

// Another process that puts an unsigned script in place of every file the
// program makes in Update/, the moment it appears, while the program checks
// and starts the package it downloaded.
class Swapper {
public:
    Swapper(const std::string& folder, std::string keep, std::string script)
        : events_(folder, IN_CREATE | IN_CLOSE_WRITE),
          keep_(std::move(keep)),
          script_(std::move(script)),
          thread_([this] { Run(); }) {}
    ~Swapper() {
        stop_ = true;
        thread_.join();
    }
    int swaps() const { return swaps_; }

private:
    void Swap(const std::string& path) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return;  // a name a file without a path is reported under
        }
        const std::string swap = path + ".swap";
        std::ofstream(swap, std::ios::binary | std::ios::trunc) << script_;
        chmod(swap.c_str(), 0700);
        if (rename(swap.c_str(), path.c_str()) == 0) {
            ++swaps_;
        }
    }
    void Run() {
        while (!stop_) {
            events_.WaitFor(
                [this](const std::string& folder, uint32_t mask, const std::string& name) {
                    if (name != keep_ && !name.ends_with(".swap")) {
                        const std::string path = folder + "/" + name;
                        if (mask & IN_ISDIR) {
                            events_.Watch(path);
                        } else {
                            Swap(path);
                        }
                    }
                    return false;
                },
                50ms);
        }
    }

    FolderEvents events_;
    std::string keep_;
    std::string script_;
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

TEST_F(UpdateDesktop, AFileSwappedInWhileThePackageIsCheckedAndStartedNeverRuns) {
    // Large enough that checking it takes a while.
    PublishMarking(8 * 1024 * 1024);
    std::filesystem::create_directories(updateFolder());
    const std::string unsignedMarker = home_.str() + "unsigned.marker";
    Swapper swapper(updateFolder(), "BrightdeskSetup.run",
                    "#!/bin/sh\necho ran > '" + unsignedMarker + "'\nexit 0\n");
    auto program = StartProgram();
    ASSERT_TRUE(program->started());
    ASSERT_EQ(Answer(kUpdateAskNow, kKeyReturn), "");
    ASSERT_EQ(Answer(kUpdateAskInstall, kKeyReturn), "");
    EXPECT_EQ(WaitForText(home_, "installer.marker", "ran", kWindowWait), "ran\n")
        << "the signed package ran";
    EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_FALSE(std::filesystem::exists(unsignedMarker)) << swapper.swaps() << " swaps";
    EXPECT_EQ(Entries(updateFolder()), std::set<std::string>{"BrightdeskSetup.run"})
        << "the verified copy left nothing behind";
}

// Without a signer key no package could start: the box and the debug output
// name the setting, and the package is never asked for.
TEST_F(UpdateDesktop, AMissingSignerKeyIsNamedAndNothingIsFetched) {
    WriteServiceIni(false);
    WriteConfigureIni();
    PublishMarking();
    auto program = StartProgram(debugOutput());
    ASSERT_TRUE(program->started());
    const std::wstring missing = MissingSettingText("Update", "SignerKeys");
    ASSERT_EQ(Answer(kUpdateAskNow, kKeyReturn), "");
    ASSERT_EQ(Answer(missing, kKeyReturn), "");
    EXPECT_NE(home_.Read("debug-output.txt").find(WideToUtf8(missing)), std::string::npos);
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
    EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_EQ(service_.Requests(classroom::kApkInfoPath).size(), 1u);
    EXPECT_TRUE(service_.Requests(classroom::kPackagePath).empty());
    EXPECT_FALSE(std::filesystem::exists(marker()));
}

}  // namespace
}  // namespace bdtest
