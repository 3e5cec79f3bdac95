// The real program installed where the teacher may not write: its program
// folder is a read-only bind mount (in a mount namespace of the program's
// own, since root writes through any permission). The login window comes, an
// update offer can be declined, a sign-in works and the close request ends
// the program; it goes without crash reports, logs and the remembered
// decline, and tells each file it cannot write once in its debug output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/app/program_on_x.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

// Mounts `folder` read-only over itself, then runs the rest of the command.
std::vector<std::string> ReadOnlyFolder(const std::string& folder,
                                        const std::vector<std::string>& argv) {
    std::vector<std::string> all = {
        "/usr/bin/unshare",
        "--mount",
        "--propagation",
        "private",
        "/bin/sh",
        "-c",
        "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && shift && exec \"$@\"",
        folder,
        "--"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}

std::set<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        files.insert(entry.path().string());
    }
    return files;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForText(const std::string& path, const std::string& text) {
    for (int i = 0; i < 600; ++i) {
        if (ReadText(path).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

class ReadOnlyFolderTest : public ProgramOnX {
protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        // Whether this machine lets the test make the mount at all.
        ChildProcess probe(
            ReadOnlyFolder(home_.str(), {"/bin/sh", "-c", "! touch \"$0\"/.probe", home_.str()}),
            {});
        if (probe.Wait(60s) != std::optional<int>(0)) {
            GTEST_SKIP() << "no read-only bind mount can be made here (mount namespaces)";
        }
    }
    TempDir out_;
};

TEST_F(ReadOnlyFolderTest, TheProgramStartsSignsInAndEndsWithoutWhatItCannotWrite) {
    service_.Set("apk.version", "9.0.0.0");
    WriteSettings(service_.BaseUrl(), "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
    const std::set<std::string> before = FilesBelow(home_.path());
    const std::string output = out_.str() + "output.txt";
    x_.Drain();
    ChildProcess program(
        ReadOnlyFolder(home_.str(), {ProgramFolder() + "/Brightdesk"}),
        {"DISPLAY=" + x_.display(), "QT_QPA_PLATFORM=xcb", "BRIGHTDESK_HOME=" + home_.str(),
         "XDG_CONFIG_HOME=" + config_.str(), "XDG_RUNTIME_DIR=" + runtime_.str()},
        output);

    const auto login = x_.WaitForWindow(program.pid(), kWait);
    ASSERT_TRUE(login) << ReadText(output);
    // The offer comes above it; its cancel declines, which cannot be kept.
    const auto offer = x_.WaitForWindow(program.pid(), kWait);
    ASSERT_TRUE(offer) << ReadText(output);
    x_.Focus(offer->id);
    x_.Press("Escape");
    ASSERT_TRUE(WaitForText(output, "cannot write " + home_.str() + "UpdateSetting.ini"))
        << ReadText(output);
    // The sign-in works: the course page it opens is asked for. Keys typed
    // while the window still takes the focus back may go astray; a teacher
    // then types again.
    bool signedIn = false;
    for (int attempt = 0; attempt < 3 && !signedIn; ++attempt) {
        x_.Focus(login->id);
        x_.Type("1234");
        signedIn = service_.WaitForRequests("/apis/loginByCode/login", 1, 20s);
    }
    ASSERT_TRUE(signedIn) << ReadText(output);
    EXPECT_TRUE(service_.WaitForRequests("/course/begin", 1, kWait)) << ReadText(output);
    CloseAndExpectExit(program);

    EXPECT_EQ(FilesBelow(home_.path()), before) << "something was written";
    const std::string printed = ReadText(output);
    EXPECT_NE(printed.find("InitInstance() | no crash reports"), std::string::npos) << printed;
    // Each file it could not write, told once.
    std::map<std::string, int> told;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("| cannot write ");
        if (at != std::string::npos) {
            ++told[line.substr(at, line.find(':', at) - at)];
        }
    }
    for (const auto& [file, count] : told) {
        EXPECT_EQ(count, 1) << file;
    }
    for (const std::string& file : {std::string("UILog.txt"), home_.str() + "UpdateSetting.ini"}) {
        EXPECT_TRUE(std::any_of(
            told.begin(), told.end(),
            [&](const auto& entry) { return entry.first.find(file) != std::string::npos; }))
            << file << " not told:\n"
            << printed;
    }
}

}  // namespace
}  // namespace bdtest
