// Closing the real program on the private X desktop while a sign-in waits on
// a server that never answers, for each way of signing in and each way of
// closing: the program ends soon and cleanly, well before the request's own
// 20-second limit, and the server sees the program itself let go of the
// connection. The teacher's input is real X input; the positions are the
// login window's layout at 96 dpi.
#include <gtest/gtest.h>

#include <QPoint>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/child_program.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/silent_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_desktop.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

// Points of the login window, in its own coordinates.
const QPoint kFirstCodeBox{257, 299};
const QPoint kAccountViewButton{686, 479};  // "登录" under the code entry
const QPoint kUserName{216, 205};
const QPoint kPassword{216, 269};

enum class Kind { ConnectCode, QRCode, Account };
enum class Closing { CloseRequest, LoginWindowClose };

struct SignInCase {
    const char* name;
    Kind kind;
    Closing closing;
};

// The server setting that names the silent server, and the path it is asked.
struct SignInServer {
    const char* setting;
    const char* path;
};

SignInServer ServerOf(Kind kind) {
    switch (kind) {
        case Kind::ConnectCode:
            return {"Main", "/apis/loginByCode/login"};
        case Kind::QRCode:
            return {"QrLogin", "/api/qrlogincontent"};
        case Kind::Account:
            break;
    }
    return {"PasswordLogin", "/api/login"};
}

class CloseDuringSignIn : public testing::TestWithParam<SignInCase> {
protected:
    void SetUp() override {
        ASSERT_GT(silent_.port(), 0);
        ASSERT_TRUE(service_.Start());
        const SignInServer server = ServerOf(GetParam().kind);
        std::string ini = "[Servers]\n";
        for (const char* setting :
             {"Main", "PasswordLogin", "QrLogin", "Activity1", "Activity2", "Apps"}) {
            const bool silent = std::string(setting) == server.setting;
            ini += std::string(setting) + "=" + (silent ? silent_.BaseUrl() : service_.BaseUrl()) +
                   "\n";
        }
        ini += "[Client]\nAppToken=123456789012345678\nDigestSalt=Kx7pQ2mZ\n";
        home_.Write("Service.ini", ini);
        home_.Write("Configure.ini", "[ConfigInfo]\nDebug=1\n");
        env_ = {"BRIGHTDESK_HOME=" + home_.str(), "DISPLAY=" + TestDisplay(), "QT_QPA_PLATFORM=xcb",
                "XDG_CONFIG_HOME=" + config_.str(), "XDG_RUNTIME_DIR=" + runtime_.str()};
    }

    // A left click at a point of the window.
    void Click(XWindowId window, QPoint at) { peer_.Click(peer_.Geometry(window).topLeft() + at); }

    // The teacher's first input can come while the fresh window still settles
    // and go astray; a teacher then simply does it again.
    template <class Act, class Seen>
    static bool UntilSeen(Act act, Seen seen) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            act();
            if (seen()) {
                return true;
            }
        }
        return false;
    }

    // What the teacher does to start the sign-in of this kind; true once its
    // request has reached the server that never answers.
    bool StartSignIn(XWindowId login, const std::string& path) {
        auto arrived = [&] { return silent_.WaitForRequest(path, 20s); };
        auto toAccountView = [&] { Click(login, kAccountViewButton); };
        switch (GetParam().kind) {
            case Kind::ConnectCode:
                return UntilSeen(
                    [&] {
                        Click(login, kFirstCodeBox);
                        peer_.Type(login, "1234");
                    },
                    arrived);
            case Kind::QRCode:
                // The account view fetches the QR code at once.
                return UntilSeen(toAccountView, arrived);
            case Kind::Account:
                break;
        }
        if (!UntilSeen(toAccountView,
                       [&] { return service_.WaitForRequests("/api/qrlogincontent", 1, 20s); })) {
            return false;
        }
        Click(login, kUserName);
        peer_.Type(login, "teacher");
        Click(login, kPassword);
        peer_.Type(login, "secret\n");
        return silent_.WaitForRequest(path, 60s);
    }

    std::string ErrorOutput() const {
        std::ifstream in(home_.str() + "stderr.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool LogFileExists(const std::string& name) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path())) {
            if (entry.path().filename() == name) {
                return true;
            }
        }
        return false;
    }

    XPeer peer_;
    SilentPeer silent_;
    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    ScopedRuntimeDir runtime_;
    std::vector<std::string> env_;
};

TEST_P(CloseDuringSignIn, TheProgramEndsSoonAndLetsGoOfTheRequest) {
    const SignInServer server = ServerOf(GetParam().kind);
    ChildProgram program(std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk", {}, env_,
                         home_.str() + "stderr.txt");
    ASSERT_TRUE(program.started());
    const XWindowId login = peer_.WaitForWindow("登录窗口", 60s);
    ASSERT_NE(login, 0u) << ErrorOutput();
    ASSERT_TRUE(StartSignIn(login, server.path)) << ErrorOutput();

    if (GetParam().closing == Closing::CloseRequest) {
        EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
    } else {
        ASSERT_TRUE(peer_.AskToClose(login));
    }
    // The request would hold a worker for 20 s: the close calls it off instead.
    EXPECT_TRUE(silent_.WaitForClosed(server.path, 10s));
    EXPECT_EQ(program.Wait(12s), std::optional<int>(0)) << ErrorOutput();
    // The worker ended its own transfer, before the program's end.
    EXPECT_NE(ErrorOutput().find(std::string("url:") + silent_.BaseUrl() + server.path),
              std::string::npos)
        << ErrorOutput();
    EXPECT_NE(ErrorOutput().find("aborted by an application callback"), std::string::npos);
    // A sign-in called off is no failure to tell the teacher of.
    EXPECT_FALSE(LogFileExists("LoginErrorInfo.txt"));
}

const SignInCase kCases[] = {
    {"ConnectCodeByCloseRequest", Kind::ConnectCode, Closing::CloseRequest},
    {"ConnectCodeByLoginWindowClose", Kind::ConnectCode, Closing::LoginWindowClose},
    {"QRCodeByCloseRequest", Kind::QRCode, Closing::CloseRequest},
    {"QRCodeByLoginWindowClose", Kind::QRCode, Closing::LoginWindowClose},
    {"AccountByCloseRequest", Kind::Account, Closing::CloseRequest},
    {"AccountByLoginWindowClose", Kind::Account, Closing::LoginWindowClose},
};

INSTANTIATE_TEST_SUITE_P(EachSignIn, CloseDuringSignIn, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SignInCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace bdtest
