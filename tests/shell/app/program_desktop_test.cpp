// The real program on a private X server, with real key presses: the digits
// typed into the new login window sign in; and while the apps server answers
// at once, stays silent or refuses, the login window never waits for the
// answer, and an answer that comes while it is open still does all the check
// does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/app/program_on_x.h"
#include "tests/support/silent_peer.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

const char* const kCaption = "塔维联屏客户端更新";

class ProgramDesktopTest : public ProgramOnX {
protected:
    // Starts the program with `apps` as its apps server.
    std::unique_ptr<ChildProcess> Start(const std::string& apps) {
        WriteSettings(apps, "[Settings]\nAuto=0\n");
        return ProgramOnX::Start();
    }
    // The login window, then the update box of the same program above it.
    unsigned long LoginThenBoxOnTop(pid_t pid) {
        const auto login = x_.WaitForWindow(pid, kWait);
        EXPECT_TRUE(login);
        if (!login) {
            return 0;
        }
        EXPECT_EQ(x_.Title(login->id), "登录窗口");
        const auto box = x_.WaitForWindow(pid, kWait);
        EXPECT_TRUE(box);
        if (!box) {
            return 0;
        }
        EXPECT_EQ(x_.Title(box->id), kCaption);
        const std::vector<unsigned long> stacking = x_.Stacking();
        const auto loginAt = std::find(stacking.begin(), stacking.end(), login->id);
        const auto boxAt = std::find(stacking.begin(), stacking.end(), box->id);
        EXPECT_NE(loginAt, stacking.end());
        EXPECT_NE(boxAt, stacking.end());
        EXPECT_GT(boxAt - stacking.begin(), loginAt - stacking.begin()) << "the box is below";
        x_.Focus(box->id);
        return box->id;
    }
    bool WaitForText(const std::string& file, const std::string& text) {
        for (int i = 0; i < 600; ++i) {
            if (home_.Read(file).find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
};

TEST_F(ProgramDesktopTest, TheLoginWindowComesWhileTheAppsServerHasNotAnswered) {
    for (const bool listens : {true, false}) {
        SCOPED_TRACE(listens ? "silent server" : "refused connection");
        SilentPeer apps;
        auto program = Start(listens ? apps.BaseUrl() : RefusingAddress());
        const auto login = x_.WaitForWindow(program->pid(), kWait);
        ASSERT_TRUE(login);
        EXPECT_EQ(x_.Title(login->id), "登录窗口");
        if (listens) {
            // The query is out and still unanswered while the window is up.
            EXPECT_TRUE(apps.WaitForRequest("/", kWait));
            EXPECT_FALSE(apps.WaitForClosed("/", std::chrono::milliseconds(0)));
        }
        CloseAndExpectExit(*program);
        EXPECT_EQ(home_.Read("UpdateSetting.ini"), "");
    }
}

TEST_F(ProgramDesktopTest, AnOfferWhileTheLoginWindowIsOpenComesOnTopAndADeclineIsKept) {
    service_.Set("apk.version", "9.0.0.0");
    auto program = Start(service_.BaseUrl());
    ASSERT_NE(LoginThenBoxOnTop(program->pid()), 0u);
    x_.Press("Escape");  // the box's Cancel
    EXPECT_TRUE(WaitForText("UpdateSetting.ini", "Type=1"));
    const std::string settings = home_.Read("UpdateSetting.ini");
    EXPECT_NE(settings.find("ServerVersion=9.0.0.0"), std::string::npos) << settings;
    // The program goes on with its login window.
    EXPECT_EQ(program->Wait(0ms), std::nullopt);
    CloseAndExpectExit(*program);
}

TEST_F(ProgramDesktopTest, AForcedUpdateWhileTheLoginWindowIsOpenEndsTheProgram) {
    service_.Set("apk.version", "9.0.0.0");
    service_.Set("apk.isForcedUpdate", "1");
    service_.Set("apk.isForcedTooltip", "1");
    auto program = Start(service_.BaseUrl());
    ASSERT_NE(LoginThenBoxOnTop(program->pid()), 0u);
    x_.Press("Return");  // the box's only button
    EXPECT_EQ(program->Wait(kWait), std::optional<int>(0));
    EXPECT_NE(home_.Read("UpdateSetting.ini").find("Type=0"), std::string::npos);
}

}  // namespace
}  // namespace bdtest

namespace bdtest {
namespace {

TEST_F(ProgramDesktopTest, DigitsTypedAsTheLoginWindowComesSignInWithTheConnectCode) {
    auto program = Start(service_.BaseUrl());
    const auto login = x_.WaitForWindow(program->pid(), kWait);
    ASSERT_TRUE(login);
    x_.Focus(login->id);  // as a window manager gives it the keyboard
    x_.Type("1234");
    ASSERT_TRUE(service_.WaitForRequests("/apis/loginByCode/login", 1, kWait));
    EXPECT_EQ(service_.Requests("/apis/loginByCode/login")[0].Param("connectCode"), "1234");
    CloseAndExpectExit(*program);
}

}  // namespace
}  // namespace bdtest
