/*
 * Checks which folder is chosen for private temporary files and that it is open to its owner
 * alone. The order is the session's runtime folder, then a name with the user id under TMPDIR,
 * then the user's cache folder. The fixture points all three environment variables at scratch
 * folders, and each test spoils one or more places to see the choice move on to the next.
 */
#include "platform/sys/private_temp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace bd::sys {
namespace {

using bdtest::ScopedEnv;

// lstat looks at the name itself, so a symlink is not mistaken for the folder it leads to. The
// mask keeps the set-id and sticky bits, so an unexpected one fails the comparison with 0700 as
// well.
mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Members are built in the order they are declared, and each variable takes its value from a
// folder above it, so the folders must stay first.
class PrivateTempTest : public testing::Test {
protected:
    bdtest::TempDir runtime_;  // mode 0700, as a session's runtime folder
    bdtest::TempDir tmp_;
    ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    ScopedEnv tmpEnv_{"TMPDIR", tmp_.path().string()};
    bdtest::TempDir cache_;
    ScopedEnv cacheEnv_{"XDG_CACHE_HOME", cache_.path().string()};
};

TEST_F(PrivateTempTest, LivesInTheRuntimeFolderWithModeOwnerOnly) {
    std::string folder = PrivateTempFolder();
    EXPECT_EQ(folder, runtime_.str() + "brightdesk/");
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(PrivateTempFolder(), folder) << "an existing private folder is reused";
}

TEST_F(PrivateTempTest, WithoutAPrivateRuntimeFolderFallsBackToTmpdir) {
    // The user id keeps users apart in a shared folder: id 1000 gives brightdesk-1000/.
    std::string expected = tmp_.str() + "brightdesk-" + std::to_string(geteuid()) + "/";
    {
        ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(PrivateTempFolder(), expected);
        EXPECT_EQ(Mode(expected), 0700u);
    }
    chmod(runtime_.path().c_str(), 0755);
    EXPECT_EQ(PrivateTempFolder(), expected) << "a runtime folder others can read is not used";
}

TEST_F(PrivateTempTest, ANameThatIsNotOurPrivateFolderIsNeverUsed) {
    // Kept without the final slash, because the cases create a file, link or folder under this
    // very name.
    const std::string shared = tmp_.str() + "brightdesk-" + std::to_string(geteuid());
    const std::string cache = cache_.str() + "brightdesk/";
    bdtest::TempDir elsewhere;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
    };
    // Modes are set by chmod after mkdir, since mkdir's own mode is cut down by the umask. Giving
    // a folder to another user takes root; otherwise that case falls back to a folder its group
    // can reach.
    const Case cases[] = {
        {"a symlink to a folder",
         [&](const std::string& at) {
             std::filesystem::create_directory_symlink(elsewhere.path(), at);
         }},
        {"a file", [](const std::string& at) { std::ofstream(at) << "not a folder"; }},
        {"a folder others can reach",
         [](const std::string& at) {
             ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
             chmod(at.c_str(), 0755);
         }},
        {"a folder of another user",
         [](const std::string& at) {
             ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(at.c_str(), 12345, 12345), 0);
             } else {
                 chmod(at.c_str(), 0750);  // not ours alone either
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the runtime folder: the shared name is next.
        const std::string inRuntime = runtime_.str() + "brightdesk";
        c.plant(inRuntime);
        EXPECT_EQ(PrivateTempFolder(), shared + "/");
        // The call has just created the shared folder, so both names are cleared; otherwise
        // planting at the shared name below would fail on the existing entry.
        std::filesystem::remove_all(inRuntime);
        std::filesystem::remove_all(shared);
        // At the shared name: the user's own cache folder.
        ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
        c.plant(shared);
        EXPECT_EQ(PrivateTempFolder(), cache);
        EXPECT_EQ(Mode(cache), 0700u);
        std::filesystem::remove_all(shared);
        std::filesystem::remove_all(cache);
    }
}

TEST_F(PrivateTempTest, WithoutACacheFolderTheCacheIsUnderHome) {
    bdtest::TempDir home;
    ScopedEnv noCache("XDG_CACHE_HOME", std::nullopt);
    ScopedEnv homeEnv("HOME", home.path().string());
    ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
    // A plain file at the shared name rules out TMPDIR, which leaves the cache as the last choice.
    tmp_.Write("brightdesk-" + std::to_string(geteuid()), "a file, not a folder");
    EXPECT_EQ(PrivateTempFolder(), home.str() + ".cache/brightdesk/");
    EXPECT_EQ(Mode(home.str() + ".cache"), 0700u) << "made for the user alone";
}

}  // namespace
}  // namespace bd::sys
