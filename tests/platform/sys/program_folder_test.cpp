/*
 * Checks that the program's folder is an absolute, existing folder ending in a slash, that threads
 * reading it together get the same text, and that it can be set by hand.
 */
#include "platform/sys/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace bd::sys {
namespace {

TEST(ProgramFolder, IsAnAbsoluteFolderEndingInASlash) {
    std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(ProgramFolder, ThreadsAllSeeTheSameText) {
    std::string expected = ProgramFolder();
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element and the vector never moves.
    std::vector<std::string> seen(8);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = ProgramFolder(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& folder : seen) {
        EXPECT_EQ(folder, expected);
    }
}

TEST(ProgramFolder, SetProgramFolderAddsTheTrailingSlash) {
    std::string previous = ProgramFolder();
    SetProgramFolder("/tmp/some folder");
    EXPECT_EQ(ProgramFolder(), "/tmp/some folder/");
    // The setting outlives this test, so the earlier folder is put back for others in the process.
    SetProgramFolder(previous);
    EXPECT_EQ(ProgramFolder(), previous);
}

}  // namespace
}  // namespace bd::sys
