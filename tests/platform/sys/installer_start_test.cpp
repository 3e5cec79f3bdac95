// Starting an installer: it says it started exactly when the installer itself
// runs, not merely when a child process was made.
#include "platform/sys/installer_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return std::filesystem::exists(path);
}

TEST(StartInstaller, TellsWhetherTheInstallerItselfRuns) {
    bdtest::TempDir dir;
    const std::string marker = dir.str() + "ran";
    const std::string body = "\necho ran > '" + marker + "'\n";
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no such file
        bool starts;
    } cases[] = {
        {"a shell script", "#!/bin/sh" + body, true},
        {"a missing interpreter", "#!/nonexistent/sh" + body, false},
        {"a format the system cannot run", "\177ELF?" + body, false},
        {"an empty file", "", false},
        {"no such file", std::nullopt, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(marker);
        const std::string path = dir.str() + "installer.run";
        std::filesystem::remove(path);
        if (c.content) {
            dir.Write("installer.run", *c.content);
        }
        EXPECT_EQ(bd::sys::StartInstaller(path), c.starts) << c.name;
        if (c.starts) {
            EXPECT_TRUE(WaitForFile(marker)) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(marker)) << c.name;
        }
    }
}

}  // namespace
