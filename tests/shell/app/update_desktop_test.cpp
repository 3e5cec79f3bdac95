// The Brightdesk program's update on a private X desktop, answered and read as
// a teacher would: its boxes are found by their title, their text is read off
// the screen and they are answered with the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/update_check.h"
#include "platform/sys/close_request.h"
#include "platform/sys/package_signature.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/child_program.h"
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

    std::unique_ptr<ChildProgram> StartProgram() {
        return std::make_unique<ChildProgram>(
            std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk",
            std::vector<std::string>{},
            std::vector<std::string>{"BRIGHTDESK_HOME=" + home_.str(), "DISPLAY=" + TestDisplay(),
                                     "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + config_.str(),
                                     "XDG_RUNTIME_DIR=" + runtime_.str()});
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

}  // namespace
}  // namespace bdtest
