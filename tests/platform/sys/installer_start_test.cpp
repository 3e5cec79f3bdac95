// Starting an installer from its open descriptor: it says it started exactly
// when the installer itself runs, not merely when a child process was made,
// and what runs is the file that was opened, whatever lies at its path by then.
#include "platform/sys/installer_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/sys/unique_fd.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return std::filesystem::exists(path);
}

TEST(StartInstaller, TellsWhetherTheOpenedInstallerItselfRuns) {
    bdtest::TempDir dir;
    const std::string marker = dir.str() + "ran";
    const std::string writesMarker = "\necho ran > '" + marker + "'\n";
    struct Case {
        const char* name;
        std::string content;
        mode_t mode;
        const char* replacement;  // renamed over the path once it is open
        std::string expected;     // the marker's content; empty: nothing runs
    } cases[] = {
        {"a shell script", "#!/bin/sh" + writesMarker, 0500, nullptr, "ran\n"},
        {"a script replaced at its path", "#!/bin/sh" + writesMarker, 0500,
         "#!/bin/sh\necho other > 'MARKER'\n", "ran\n"},
        // Self-extracting installers read their own file by $0.
        {"a script that reads itself", "#!/bin/sh\ntail -n 1 \"$0\" > 'MARKER'\nexit 0\n#data\n",
         0500, nullptr, "#data\n"},
        {"a missing interpreter", "#!/nonexistent/sh" + writesMarker, 0500, nullptr, ""},
        {"a format the system cannot run", "\177ELF?" + writesMarker, 0500, nullptr, ""},
        {"an empty file", "", 0500, nullptr, ""},
        {"no execute bit", "#!/bin/sh" + writesMarker, 0400, nullptr, ""},
    };
    auto withMarker = [&](std::string text) {
        for (size_t at; (at = text.find("MARKER")) != std::string::npos;) {
            text.replace(at, 6, marker);
        }
        return text;
    };
    for (const auto& c : cases) {
        std::filesystem::remove(marker);
        const std::string path = dir.str() + "installer.run";
        std::filesystem::remove(path);
        dir.Write("installer.run", withMarker(c.content));
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        bd::sys::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.ok()) << c.name;
        if (c.replacement != nullptr) {
            dir.Write("other.run", withMarker(c.replacement));
            ASSERT_EQ(chmod((dir.str() + "other.run").c_str(), 0700), 0);
            std::filesystem::rename(dir.str() + "other.run", path);
        }
        EXPECT_EQ(bd::sys::StartInstaller(fd.get(), path), !c.expected.empty()) << c.name;
        if (!c.expected.empty()) {
            ASSERT_TRUE(WaitForFile(marker)) << c.name;
            // The marker may still be being written.
            for (int i = 0; i < 100 && dir.Read("ran") != c.expected; ++i) {
                std::this_thread::sleep_for(10ms);
            }
            EXPECT_EQ(dir.Read("ran"), c.expected) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(marker)) << c.name;
        }
    }
}

}  // namespace
