#include "platform/sys/private_temp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace bd::sys {
namespace {

using bdtest::ScopedEnv;

mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class PrivateTempTest : public testing::Test {
protected:
    bdtest::TempDir runtime_;  // mode 0700, as a session's runtime folder
    bdtest::TempDir tmp_;
    ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    ScopedEnv tmpEnv_{"TMPDIR", tmp_.path().string()};
};

TEST_F(PrivateTempTest, LivesInTheRuntimeFolderWithModeOwnerOnly) {
    std::string folder = PrivateTempFolder();
    EXPECT_EQ(folder, runtime_.str() + "brightdesk/");
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(PrivateTempFolder(), folder) << "an existing private folder is reused";
}

TEST_F(PrivateTempTest, WithoutAPrivateRuntimeFolderFallsBackToTmpdir) {
    std::string expected = tmp_.str() + "brightdesk-" + std::to_string(geteuid()) + "/";
    {
        ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(PrivateTempFolder(), expected);
        EXPECT_EQ(Mode(expected), 0700u);
    }
    chmod(runtime_.path().c_str(), 0755);
    EXPECT_EQ(PrivateTempFolder(), expected) << "a runtime folder others can read is not used";
}

TEST_F(PrivateTempTest, RefusesAPlantedSymlinkOrAFolderOthersCanReach) {
    bdtest::TempDir elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.path(), runtime_.path() / "brightdesk");
    EXPECT_EQ(PrivateTempFolder(), "");

    std::filesystem::remove(runtime_.path() / "brightdesk");
    std::string folder = (runtime_.path() / "brightdesk").string();
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(PrivateTempFolder(), "");
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(PrivateTempFolder(), folder + "/");

    std::filesystem::remove(folder);
    tmp_.Write("brightdesk-" + std::to_string(geteuid()), "a file, not a folder");
    ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(PrivateTempFolder(), "");
}

TEST_F(PrivateTempTest, RefusesAFolderOwnedBySomeoneElse) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    std::string folder = (runtime_.path() / "brightdesk").string();
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.c_str(), 12345, 12345), 0);
    EXPECT_EQ(PrivateTempFolder(), "");
}

}  // namespace
}  // namespace bd::sys
