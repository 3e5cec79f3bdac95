// The Brightdesk program's update on a private X desktop: the install, what
// it tells when a package cannot start, and the answers it cannot use.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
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
    Swapper(std::string folder, std::string keep, std::string script)
        : folder_(std::move(folder)), keep_(std::move(keep)), script_(std::move(script)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        Watch(folder_);
        thread_ = std::thread([this] { Run(); });
    }
    ~Swapper() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    int swaps() const { return swaps_; }

private:
    static constexpr uint32_t kEvents = IN_CREATE | IN_CLOSE_WRITE;

    void Watch(const std::string& folder) {
        const int wd = inotify_add_watch(fd_, folder.c_str(), kEvents);
        if (wd >= 0) {
            folders_[wd] = folder;
        }
    }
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
        alignas(inotify_event) char buffer[8192];
        while (!stop_) {
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, 50) <= 0) {
                continue;
            }
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.empty() || name == keep_ || name.ends_with(".swap")) {
                    continue;
                }
                const std::string path = folders_[event->wd] + "/" + name;
                if (event->mask & IN_ISDIR) {
                    Watch(path);
                } else {
                    Swap(path);
                }
            }
        }
    }

    std::string folder_;
    std::string keep_;
    std::string script_;
    int fd_ = -1;
    std::map<int, std::string> folders_;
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
