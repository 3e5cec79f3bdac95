// The updater's close request while the real program holds a box on the
// private X desktop, for each kind of box: an error box, the big-screen box
// of the start (shown before the main dialog runs), the update offer (a
// message box) and the close question of the course page. The program ends
// the box as its cancel would and ends; the answer comes only once it really
// ends (its single-instance lock is free by then) and within the updater's
// wait, and the process is gone soon after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/child_program.h"
#include "tests/support/local_user.h"
#include "tests/support/lock_probe.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_desktop.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

constexpr auto kWindowWait = 60s;
// The updater's defaults: [Updater] CloseWaitMs for the answer, ExitWaitMs
// for the processes to go afterwards.
constexpr auto kCloseWait = 10s;
constexpr auto kExitWait = 5s;

constexpr char kHintBoxTitle[] = "HintWnd";
constexpr char kUpdateCaption[] = "塔维联屏客户端更新";

std::string BuiltProgram(const std::string& name) {
    return std::string(std::getenv("BD_BINARY_DIR")) + "/" + name;
}

class CloseWithBoxOpen;

struct BoxCase {
    const char* name;
    // The program runs as a user of the test's own.
    bool ownUser;
    // Starts the program and brings the box up; true once it is on screen.
    std::function<bool(CloseWithBoxOpen&)> open;
    // What its cancel leaves behind, checked after the end.
    std::function<void(CloseWithBoxOpen&)> check;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseWithBoxOpen : public testing::TestWithParam<BoxCase> {
public:
    void SetUp() override {
        ASSERT_TRUE(service_.Start());
        home_ = home_dir_.str();
        config_ = config_dir_.str();
        runtime_ = runtime_dir_.str();
    }
    void TearDown() override {
        program_.reset();
        bigScreen_.reset();
        user_.reset();
        if (!userBase_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(userBase_, ec);
        }
    }

    // The program's folders belong to a user of the test's own from now on;
    // false (the test skipped) when none can be made here.
    bool AsOtherUser() {
        if (geteuid() != 0) {
            return false;
        }
        std::string pattern = "/tmp/bdusers-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return false;
        }
        userBase_ = pattern;
        chmod(userBase_.c_str(), 0755);
        user_ = std::make_unique<LocalUser>("close", userBase_ + "/home");
        if (!user_->ok() || !user_->CanRun(BuiltProgram("bin/Brightdesk"))) {
            return false;
        }
        for (const char* folder : {"home", "program", "config", "runtime"}) {
            const std::string path = userBase_ + "/" + folder;
            mkdir(path.c_str(), 0700);
            if (chown(path.c_str(), user_->uid(), user_->gid()) != 0) {
                return false;
            }
        }
        home_ = userBase_ + "/program/";
        config_ = userBase_ + "/config/";
        runtime_ = userBase_ + "/runtime/";
        return true;
    }
    std::string Env() const { return "XDG_RUNTIME_DIR=" + runtime_; }
    // `argv` as the program's user runs it.
    std::vector<std::string> AsProgramsUser(const std::vector<std::string>& argv) const {
        return user_ ? user_->As(argv) : argv;
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(home_ + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteSettings() {
        const std::string base = service_.BaseUrl();
        Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                                 "\nQrLogin=" + base + "\nActivity1=" + base +
                                 "\nActivity2=" + base + "\nApps=" + base +
                                 "\n[Client]\nAppToken=123456789012345678\n"
                                 "DigestSalt=Kx7pQ2mZ\n");
        Write("Configure.ini", "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(home_ + file, std::ios::binary) << text;
        if (user_) {
            ASSERT_EQ(chown((home_ + file).c_str(), user_->uid(), user_->gid()), 0);
        }
    }
    void Start() {
        WriteSettings();
        const std::vector<std::string> argv = AsProgramsUser({BuiltProgram("bin/Brightdesk")});
        std::vector<std::string> env = {"BRIGHTDESK_HOME=" + home_, "DISPLAY=" + TestDisplay(),
                                        "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + config_, Env()};
        if (user_) {
            env.push_back("HOME=" + userBase_ + "/home");
        }
        program_ = std::make_unique<ChildProgram>(
            argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()), env,
            errors_.str() + "stderr.txt");
    }
    // The close request as the updater sends it, from the program's user.
    bd::sys::CloseResult RequestClose() {
        if (!user_) {
            return bd::sys::RequestClose(kMainWindowTitle, kCloseWait);
        }
        const std::vector<std::string> argv =
            user_->As({BuiltProgram("tests/close_requester"), kMainWindowTitle,
                       std::to_string(std::chrono::milliseconds(kCloseWait).count())});
        ChildProgram requester(argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()),
                               {Env()});
        return static_cast<bd::sys::CloseResult>(requester.Wait(kCloseWait + 10s).value_or(-1));
    }
    std::string Errors() const { return errors_.Read("stderr.txt"); }
    // The login window, then `code` typed into it, again until the service
    // has it (the first keys may come while the fresh window still settles).
    bool TypeConnectCode(const std::string& code) {
        const XWindowId login = peer_.WaitForWindow("登录窗口", kWindowWait);
        if (login == 0) {
            return false;
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            peer_.Click(peer_.Geometry(login).topLeft() + QPoint(257, 299));  // the first code box
            peer_.Type(login, code);
            if (service_.WaitForRequests("/apis/loginByCode/login", 1, 20s)) {
                return true;
            }
        }
        return false;
    }
    bool HintBoxShown() { return peer_.WaitForWindow(kHintBoxTitle, kWindowWait) != 0; }

    classroom::ClassroomService service_;
    TempDir home_dir_;
    TempDir config_dir_;
    TempDir errors_;
    ScopedRuntimeDir runtime_dir_;
    std::string home_;
    std::string config_;
    std::string runtime_;
    std::string userBase_;
    std::unique_ptr<LocalUser> user_;
    XPeer peer_;
    std::unique_ptr<ChildProgram> program_;
    std::unique_ptr<ChildProgram> bigScreen_;
};

TEST_P(CloseWithBoxOpen, TheAnswerComesAsTheProgramEndsWithinTheUpdatersWait) {
    const BoxCase& box = GetParam();
    if (box.ownUser && !AsOtherUser()) {
        GTEST_SKIP() << "no user of the test's own can be made here (useradd, root)";
    }
    ASSERT_TRUE(box.open(*this)) << Errors();
    ASSERT_TRUE(program_ && program_->started());

    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(RequestClose(), bd::sys::CloseResult::Closed) << Errors();
    // By the answer the program has let go of what a new start needs.
    EXPECT_FALSE(LockFileHeld(runtime_ + "Brightdesk.exe.lock")) << "answered while it still runs";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kCloseWait);
    EXPECT_EQ(program_->Wait(kExitWait), std::optional<int>(0)) << Errors();
    if (box.check) {
        box.check(*this);
    }
}

const BoxCase kBoxes[] = {
    {"ErrorBoxOfAWrongConnectCode", false,
     [](CloseWithBoxOpen& t) {
         t.Start();
         return t.TypeConnectCode("9876") && t.HintBoxShown();
     },
     nullptr},
    // A process of the big-screen client's name, whose box comes before the
    // main dialog runs. Any program of the same user would see it, so both
    // run as a user of their own.
    {"BigScreenBoxAtStart", true,
     [](CloseWithBoxOpen& t) {
         const std::string client = t.userBase_ + "/Wallpane.exe";
         std::filesystem::copy_file("/bin/sleep", client);
         chmod(client.c_str(), 0755);
         const std::vector<std::string> argv = t.user_->As({client, "600"});
         t.bigScreen_ = std::make_unique<ChildProgram>(
             argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()),
             std::vector<std::string>{});
         t.Start();
         return t.HintBoxShown();
     },
     [](CloseWithBoxOpen& t) {
         EXPECT_EQ(t.peer_.WaitForWindow("登录窗口", 0ms), 0u) << "no login window came";
     }},
    {"UpdateOffer", false,
     [](CloseWithBoxOpen& t) {
         t.service_.Set("apk.version", "9.0.0.0");
         t.Start();
         return t.peer_.WaitForDialog(kUpdateCaption, kWindowWait) != 0;
     },
     [](CloseWithBoxOpen& t) {
         // Its cancel: the version is declined.
         const std::string settings = t.Read("UpdateSetting.ini");
         EXPECT_NE(settings.find("Type=1"), std::string::npos) << settings;
         EXPECT_NE(settings.find("ServerVersion=9.0.0.0"), std::string::npos) << settings;
     }},
    {"CloseQuestionOfTheCoursePage", false,
     [](CloseWithBoxOpen& t) {
         t.Start();
         if (!t.TypeConnectCode("1234")) {
             return false;
         }
         const XWindowId page = t.peer_.WaitForWindow("课程", kWindowWait);
         return page != 0 && t.peer_.AskToClose(page) && t.HintBoxShown();
     },
     [](CloseWithBoxOpen& t) {
         // Its cancel: the class is not ended on the server.
         EXPECT_EQ(t.service_.Get("classEnd.count", "0"), "0");
     }},
};

INSTANTIATE_TEST_SUITE_P(EachBox, CloseWithBoxOpen, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<BoxCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace bdtest
