// The real program's web module on an X server: it comes once the login
// window is up, and the course page a connect code opens is drawn by it. A
// program folder whose module is missing or broken says so when the page
// would open, in a box and in the debug output, and goes on running with its
// login window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/app/program_on_x.h"

namespace bdtest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned long kPageColour = 0x1E90C8;

// The course page: one colour all over, and a report of its load.
constexpr const char* kCoursePage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>课程</title></head>
<body style="margin:0;background:#1e90c8;height:100vh">
<script>window.addEventListener('load', function () { fetch('/test/loaded'); });</script>
</body></html>
)HTML";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the process has a file of that name mapped.
bool Maps(pid_t pid, const std::string& file) {
    return ReadFile("/proc/" + std::to_string(pid) + "/maps").find("/" + file) != std::string::npos;
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

class WebModuleTest : public ProgramOnX {
protected:
    void SetUp() override {
        service_.Handle("/course/begin", [](const classroom::ReceivedRequest&) {
            classroom::Answer answer;
            answer.body = kCoursePage;
            answer.contentType = "text/html; charset=utf-8";
            return answer;
        });
        ProgramOnX::SetUp();
        // No apps or crash server: nothing goes over the network before the sign-in.
        WriteSettings({}, "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
    }
    std::string Output() const { return home_.str() + "output.txt"; }
    // The login window, and the connect code typed into it.
    bool SignInWithCode(pid_t pid) {
        const std::size_t before = service_.Requests("/apis/loginByCode/login").size();
        const auto login = x_.WaitForWindow(pid, kWait);
        EXPECT_TRUE(login);
        if (!login) {
            return false;
        }
        EXPECT_EQ(x_.Title(login->id), "登录窗口");
        x_.Focus(login->id);
        x_.Type("1234");
        return service_.WaitForRequests("/apis/loginByCode/login", before + 1, kWait);
    }
};

TEST_F(WebModuleTest, TheModuleComesAfterTheLoginWindowAndDrawsTheCoursePage) {
    auto program = Start({}, Output());
    const auto login = x_.WaitForWindow(program->pid(), kWait);
    ASSERT_TRUE(login);
    EXPECT_EQ(x_.Title(login->id), "登录窗口");
    // The module follows the login window; libcurl waits for the first transfer.
    ASSERT_TRUE(WaitUntil([&] { return Maps(program->pid(), "libBrightdeskWeb.so"); }));
    EXPECT_TRUE(Maps(program->pid(), "libQt6WebEngineCore.so.6"));
    EXPECT_FALSE(Maps(program->pid(), "libcurl.so.4"));

    x_.Focus(login->id);
    x_.Type("1234");
    ASSERT_TRUE(service_.WaitForRequests("/test/loaded", 1, kWait));
    EXPECT_TRUE(WaitUntil([&] { return x_.Pixel(640, 450) == kPageColour; }))
        << std::hex << x_.Pixel(640, 450);
    EXPECT_TRUE(Maps(program->pid(), "libcurl.so.4"));
    CloseAndExpectExit(*program);
    // The engine found the GL context it shares before it loaded.
    EXPECT_EQ(ReadFile(Output()).find("initialized from a plugin"), std::string::npos)
        << ReadFile(Output());
}

TEST_F(WebModuleTest, AMissingOrBrokenModuleIsToldWhenAPageOpensAndTheProgramGoesOn) {
    // The program folder once more, the executable itself copied (it finds its
    // module beside its own file), the rest linked, the module as each case has it.
    TempDir folder;
    for (const auto& entry : fs::directory_iterator(ProgramFolder())) {
        const std::string name = entry.path().filename().string();
        if (name == "Brightdesk") {
            fs::copy_file(entry.path(), folder.path() / name);
        } else if (name != "libBrightdeskWeb.so") {
            fs::create_symlink(entry.path(), folder.path() / name);
        }
    }
    const fs::path module = folder.path() / "libBrightdeskWeb.so";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"not a library", [&] { std::ofstream(module) << "not a shared object\n"; }},
        {"another library",
         [&] { fs::copy_file(ProgramFolder() + "/libUiFeatureEffect.so", module); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(module);
        c.make();
        fs::remove(Output());
        auto program = Start((folder.path() / "Brightdesk").string(), Output());
        ASSERT_TRUE(SignInWithCode(program->pid()));
        // The box instead of the course page; it covers the screen.
        const auto box = x_.WaitForWindow(program->pid(), kWait);
        ASSERT_TRUE(box);
        EXPECT_EQ(x_.Title(box->id), "HintWnd");
        EXPECT_EQ(program->Wait(0ms), std::nullopt);
        // Its close button, at the top right of its panel in the middle of the screen.
        x_.Click(877, 249);
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<unsigned long> shown = x_.Stacking();
            return std::find(shown.begin(), shown.end(), box->id) == shown.end();
        }));
        // The login window is back, and the teacher can try again.
        const std::size_t tries = service_.Requests("/apis/loginByCode/login").size();
        ASSERT_TRUE(SignInWithCode(program->pid()));
        EXPECT_EQ(service_.Requests("/apis/loginByCode/login").size(), tries + 1);
        const auto again = x_.WaitForWindow(program->pid(), kWait);
        ASSERT_TRUE(again);
        EXPECT_EQ(x_.Title(again->id), "HintWnd");
        x_.Click(877, 249);
        EXPECT_TRUE(WaitUntil([&] { return !x_.Viewable(again->id); }));
        CloseAndExpectExit(*program);
        const std::string output = ReadFile(Output());
        EXPECT_NE(output.find("LoadWebModule() | "), std::string::npos) << output;
        EXPECT_NE(output.find("CreateContentWnd() | no browser: "), std::string::npos) << output;
        EXPECT_TRUE(service_.Requests("/course/begin").empty());
    }
}

}  // namespace
}  // namespace bdtest
