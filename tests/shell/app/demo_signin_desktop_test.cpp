// The login window's account view in the real program against the stand-in
// service as the demo runs it, with real X input: the QR code shown there is
// confirmed only once it has been polled a few times while on screen, so a
// teacher who types the account meanwhile signs in with the account; an
// account given at launch waits there for Enter.
#include <set>
#include <string>
#include <vector>

#include "tests/shell/app/program_on_x.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

// The login window at 96 DPI, centred on the 1280 x 800 screen, and points
// of its layout.
constexpr int kLoginLeft = (1280 - 754) / 2;
constexpr int kLoginTop = (800 - 514) / 2;
struct Point {
    int x, y;
};
constexpr Point kAccountViewButton{686, 479};  // "登录" under the code entry
constexpr Point kUserName{216, 205};
constexpr Point kPassword{216, 269};

class DemoSignInDesktopTest : public ProgramOnX {
protected:
    void Click(Point at) { x_.Click(kLoginLeft + at.x, kLoginTop + at.y); }

    // Starts the program and opens the account view, where the QR code shows.
    std::unique_ptr<ChildProcess> StartOnTheAccountView(
        const std::vector<std::string>& arguments = {}) {
        WriteSettings({}, "[Settings]\nAuto=0\n");
        auto program = Start({}, {}, arguments);
        const auto login = x_.WaitForWindow(program->pid(), kWait);
        if (!login) {
            ADD_FAILURE() << "no login window";
            return program;
        }
        x_.Focus(login->id);
        // The first click may come while the fresh window still settles.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Click(kAccountViewButton);
            if (service_.WaitForRequests("/api/qrlogincontent", 1, 20s)) {
                break;
            }
        }
        EXPECT_TRUE(service_.WaitForRequests("/api/qrloginmonitor", 1, kWait))
            << "the code is not polled";
        return program;
    }

    // The codes the polls asked about.
    std::set<std::string> PolledCodes() const {
        std::set<std::string> codes;
        for (const auto& poll : service_.Requests("/api/qrloginmonitor")) {
            codes.insert(poll.Param("qrid"));
        }
        return codes;
    }
};

TEST_F(DemoSignInDesktopTest, ACodeLeftOnScreenIsConfirmedAtItsNinthPoll) {
    auto program = StartOnTheAccountView();
    // The QR sign-in opens the course list.
    ASSERT_TRUE(service_.WaitForRequests("/course/getTeachCourse", 1, kWait));
    EXPECT_EQ(service_.Requests("/api/qrloginmonitor").size(), 9u);
    EXPECT_EQ(PolledCodes().size(), 1u);
    EXPECT_EQ(service_.Requests("/api/qrlogincontent").size(), 1u);
    EXPECT_TRUE(service_.Requests("/api/login").empty());
    CloseAndExpectExit(*program);
}

TEST_F(DemoSignInDesktopTest, TheAccountTypedWhileTheCodeShowsSignsInWithTheAccount) {
    auto program = StartOnTheAccountView();
    // A newcomer takes a while, reading the page: four polls of the code.
    ASSERT_TRUE(service_.WaitForRequests("/api/qrloginmonitor", 4, kWait));
    Click(kUserName);
    x_.Type("teacher");
    Click(kPassword);
    x_.Type("teacher");
    x_.Press("Return");
    ASSERT_TRUE(service_.WaitForRequests("/api/login", 1, kWait));
    EXPECT_EQ(service_.Requests("/api/login")[0].Param("name"), "teacher");
    ASSERT_TRUE(service_.WaitForRequests("/course/getTeachCourse", 1, kWait));
    // The code was never confirmed: its polls ended with the login window.
    EXPECT_LT(service_.Requests("/api/qrloginmonitor").size(), 9u);
    CloseAndExpectExit(*program);
}

// The launch argument arms the account sign-in: Enter in the password box
// signs in with the launch account, whatever the fields hold.
TEST_F(DemoSignInDesktopTest, ALaunchAccountSignsInWithEnterWhateverTheFieldsHold) {
    auto program = StartOnTheAccountView({R"({"userName":"teacher","psw":"teacher","fid":"100"})"});
    Click(kUserName);
    x_.Type("nobody");
    Click(kPassword);
    x_.Type("wrong");
    x_.Press("Return");
    ASSERT_TRUE(service_.WaitForRequests("/api/login", 1, kWait));
    const auto login = service_.Requests("/api/login")[0];
    EXPECT_EQ(login.Param("name"), "teacher");
    EXPECT_EQ(login.Param("pwd"), "teacher");
    EXPECT_TRUE(service_.WaitForRequests("/course/getTeachCourse", 1, kWait));
    CloseAndExpectExit(*program);
}

}  // namespace
}  // namespace bdtest
