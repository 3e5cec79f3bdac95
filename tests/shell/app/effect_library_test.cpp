// The real program loads its animation effects from beside its executable,
// never from the program folder BRIGHTDESK_HOME names: a library of that name
// planted there (as a page's download would land) stays unloaded, and the
// build's own library is the one the toolbar gets. What the process mapped
// is read from /proc.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/app/program_on_x.h"
#include "tools/classroom-service/html_answer.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

constexpr char kLibrary[] = "libUiFeatureEffect.so";

// The files of that name the process has mapped.
std::vector<std::filesystem::path> MappedEffectLibraries(pid_t pid) {
    std::vector<std::filesystem::path> found;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        std::filesystem::path file = line.substr(slash);
        if (file.filename() == kLibrary &&
            std::find(found.begin(), found.end(), file) == found.end()) {
            found.push_back(file);
        }
    }
    return found;
}

class EffectLibraryTest : public ProgramOnX {};

TEST_F(EffectLibraryTest, TheToolbarGetsTheLibraryBesideTheExecutableNotTheOneInTheHome) {
    // A library of the same name in the program folder, as a download would leave it.
    std::filesystem::copy_file(std::string(BD_FAKE_EFFECT_DIR) + "/" + kLibrary,
                               home_.path() / kLibrary);
    // The course page enters its class as soon as it has loaded, which opens the toolbar.
    service_.Handle("/course/begin", [](const classroom::ReceivedRequest&) {
        return classroom::Html(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>课程</title></head>"
            "<body><p>数学 · 一班</p><script>cef.showMainUI('11', '22');</script></body></html>");
    });
    WriteSettings("", "[Settings]\nAuto=0\n");
    auto program = Start();
    const auto login = x_.WaitForWindow(program->pid(), kWait);
    ASSERT_TRUE(login);
    x_.Focus(login->id);
    x_.Type("1234");

    const std::filesystem::path beside =
        std::filesystem::canonical(std::filesystem::path(ProgramFolder()) / kLibrary);
    std::vector<std::filesystem::path> mapped;
    for (int i = 0; i < 600 && mapped.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        mapped = MappedEffectLibraries(program->pid());
    }
    ASSERT_EQ(mapped.size(), 1u) << "no effect library loaded, or more than one";
    EXPECT_EQ(mapped[0], beside);
    EXPECT_NE(mapped[0].parent_path(), std::filesystem::canonical(home_.path()));
    CloseAndExpectExit(*program);
}

}  // namespace
}  // namespace bdtest
