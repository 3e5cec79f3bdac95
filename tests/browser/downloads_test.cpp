// Which downloaded files count as programs that are never started.
#include "browser/downloads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(IsExecutableDownload, ProgramsScriptsLaunchersAndInstallers) {
    bdtest::TempDir dir;
    struct Case {
        const char* name;
        const char* content;
        bool executableBit;
        bool expected;
    };
    const Case cases[] = {
        {"lesson.pdf", "%PDF-1.4", false, false},
        {"slides.pptx", "PK\x03\x04", false, false},
        {"notes.txt", "hello", false, false},
        {"setup.exe", "MZ", false, true},
        {"SETUP.MSI", "x", false, true},
        {"run.sh", "echo", false, true},
        {"app.desktop", "[Desktop Entry]", false, true},
        {"tool.AppImage", "x", false, true},
        {"package.deb", "!<arch>", false, true},
        {"noext",
         "\x7f"
         "ELF\x02",
         false, true},
        {"script", "#!/bin/sh\n", false, true},
        {"marked.pdf", "%PDF", true, true},
    };
    for (const Case& c : cases) {
        auto path = dir.Write(c.name, c.content);
        ::chmod(path.c_str(), c.executableBit ? 0755 : 0644);
        EXPECT_EQ(IsExecutableDownload(path.string()), c.expected) << c.name;
    }
}

}  // namespace
