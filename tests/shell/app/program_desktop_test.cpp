// The real program on a private X server, with real key presses: the digits
// typed into the new login window sign in; and while the apps server answers
// at once, stays silent or refuses, the login window never waits for the
// answer, and an answer that comes while it is open still does all the check
// does.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/support/process_tree.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_probe.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

constexpr auto kWait = std::chrono::seconds(60);
const char* const kCaption = "塔维联屏客户端更新";

// An apps server that takes every connection and the request on it, and
// never answers; or, when `listen` is false, a port that refuses.
class QuietAppsServer {
public:
    explicit QuietAppsServer(bool listen) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        if (!listen) {
            close(fd_);
            fd_ = -1;
            return;
        }
        ::listen(fd_, 16);
        pipe(stop_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~QuietAppsServer() {
        if (thread_.joinable()) {
            write(stop_[1], "x", 1);
            thread_.join();
            close(stop_[0]);
            close(stop_[1]);
        }
        for (int fd : held_) {
            close(fd);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A whole request came in, and its connection is still open, unanswered.
    bool HoldsAnUnansweredRequest() {
        std::lock_guard lock(mutex_);
        return requests_.find("\r\n\r\n") != std::string::npos &&
               std::any_of(held_.begin(), held_.end(), [](int fd) {
                   char c;
                   return recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
               });
    }
    bool WaitForRequest(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (HoldsAnUnansweredRequest()) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    void Serve() {
        std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
        while (poll(fds.data(), fds.size(), -1) > 0) {
            if (fds[0].revents != 0) {
                return;
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                if ((fds[i].revents & POLLIN) != 0) {
                    char buffer[4096];
                    const ssize_t n = recv(fds[i].fd, buffer, sizeof buffer, 0);
                    std::lock_guard lock(mutex_);
                    if (n > 0) {
                        requests_.append(buffer, static_cast<size_t>(n));
                    }
                }
            }
            if ((fds[1].revents & POLLIN) != 0) {
                const int client = accept(fd_, nullptr, nullptr);
                if (client >= 0) {
                    std::lock_guard lock(mutex_);
                    held_.push_back(client);
                    fds.push_back({client, POLLIN, 0});
                }
            }
        }
    }

    int fd_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> held_;
    std::string requests_;
};

class ProgramDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Start("1280x800x24"));
        ASSERT_TRUE(service_.Start());
    }
    // Starts the program with `apps` as its apps server.
    std::unique_ptr<ChildProcess> Start(const std::string& apps) {
        const std::string base = service_.BaseUrl();
        home_.Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                                       "\nQrLogin=" + base + "\nActivity1=" + base +
                                       "\nActivity2=" + base + "\nApps=" + apps +
                                       "\n[Client]\nAppToken=123456789012345678\n"
                                       "DigestSalt=Kx7pQ2mZ\n");
        home_.Write("Configure.ini", "[Settings]\nAuto=0\n");
        x_.Drain();
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk"},
            std::vector<std::string>{
                "DISPLAY=" + x_.display(), "QT_QPA_PLATFORM=xcb", "BRIGHTDESK_HOME=" + home_.str(),
                "XDG_CONFIG_HOME=" + config_.str(), "XDG_RUNTIME_DIR=" + runtime_.str()});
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
    void CloseAndExpectExit(ChildProcess& program) {
        EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, std::chrono::seconds(60)),
                  bd::sys::CloseResult::Closed);
        EXPECT_EQ(program.Wait(kWait), std::optional<int>(0));
    }

    XSession x_;
    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    ScopedRuntimeDir runtime_;
};

TEST_F(ProgramDesktopTest, TheLoginWindowComesWhileTheAppsServerHasNotAnswered) {
    for (const bool listens : {true, false}) {
        SCOPED_TRACE(listens ? "silent server" : "refused connection");
        QuietAppsServer apps(listens);
        auto program = Start(apps.url());
        const auto login = x_.WaitForWindow(program->pid(), kWait);
        ASSERT_TRUE(login);
        EXPECT_EQ(x_.Title(login->id), "登录窗口");
        if (listens) {
            // The query is out and still unanswered while the window is up.
            EXPECT_TRUE(apps.WaitForRequest(kWait));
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
