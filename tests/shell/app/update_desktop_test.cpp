// The Brightdesk program's update on a private X desktop, answered and read as
// a teacher would: its boxes are found by their title, their text is read off
// the screen and they are answered with the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/update_check.h"
#include "platform/sys/close_request.h"
#include "platform/sys/package_signature.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/child_program.h"
#include "tests/support/hostile_answers.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_desktop.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

constexpr auto kWindowWait = 60s;
constexpr char kCaption[] = "塔维联屏客户端更新";

class UpdateDesktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_.Start());
        const std::string base = service_.BaseUrl();
        key_ = bd::sys::GenerateSigningKeyPem();
        home_.Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                                       "\nQrLogin=" + base + "\nActivity1=" + base +
                                       "\nActivity2=" + base + "\nApps=" + base +
                                       "\n[Client]\nAppToken=123456789012345678\n"
                                       "DigestSalt=Kx7pQ2mZ\n[Update]\nSignerKeys=" +
                                       bd::sys::PublicKeyText(key_) + "\n");
        service_.Set("apk.packageFolder", packages_.path().string());
        service_.Set("apk.version", "2.1.7.1");
        service_.Set("apk.name", "BrightdeskSetup");
        service_.Set("apk.suffix", ".run");
    }

    // Publishes a correctly signed package that runs with `interpreter`.
    std::string Publish(const std::string& interpreter) {
        const auto plain = packages_.Write("plain.run", "#!" + interpreter + "\nexit 0\n");
        const std::string published = packages_.str() + "BrightdeskSetup.run";
        EXPECT_TRUE(bd::sys::SignPackage(plain.string(), published, key_));
        return packages_.Read("BrightdeskSetup.run");
    }

    // With an `errorPath`, the program's debug output goes to that file.
    std::unique_ptr<ChildProgram> StartProgram(const std::string& errorPath = {}) {
        return std::make_unique<ChildProgram>(
            std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk",
            std::vector<std::string>{},
            std::vector<std::string>{"BRIGHTDESK_HOME=" + home_.str(), "DISPLAY=" + TestDisplay(),
                                     "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + config_.str(),
                                     "XDG_RUNTIME_DIR=" + runtime_.str()},
            errorPath);
    }

    // Answers the program's next update box, which must say `text`, with `key`.
    std::string Answer(const wchar_t* text, unsigned long key) {
        return peer_.AnswerBox(kCaption, QString::fromWCharArray(text), key, kWindowWait);
    }

    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    TempDir packages_;
    ScopedRuntimeDir runtime_;
    std::string key_;
    XPeer peer_;
};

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

// Waits until the folder's file holds `text` (or the time is up); what it holds then.
std::string WaitForText(const TempDir& dir, const std::string& name, const std::string& text,
                        std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string content = dir.Read(name);
    while (content.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        content = dir.Read(name);
    }
    return content;
}

TEST_F(UpdateDesktop, NestedOrHugeVersionAnswersNeitherCrashNorFloodTheDebugOutput) {
    home_.Write("Configure.ini", "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
    const std::string newer = R"({"result":1,"msg":{"apkInfo":{"version":"9.9.9.9"}}})";
    for (const auto& hostile : {classroom::Answer::Json(DeeplyNested()), Padded(newer)}) {
        SCOPED_TRACE(hostile.padTo ? "huge" : "nested");
        service_.ClearRequests();
        service_.Queue(classroom::kApkInfoPath, hostile);
        const std::string output = home_.str() + "debug-output.txt";
        auto program = StartProgram(output);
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

}  // namespace
}  // namespace bdtest
