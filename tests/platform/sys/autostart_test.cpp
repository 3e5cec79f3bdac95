#include "platform/sys/autostart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace bd::sys {
namespace {

TEST(DesktopExecQuote, QuotesAndEscapesByTheDesktopEntryRules) {
    struct Case {
        const char* path;
        const char* exec;  // as it stands in the file
    } cases[] = {
        {"/opt/brightdesk/Brightdesk", R"("/opt/brightdesk/Brightdesk")"},
        {"/opt/my apps/Brightdesk", R"("/opt/my apps/Brightdesk")"},
        {"/opt/100%/Brightdesk", R"("/opt/100%%/Brightdesk")"},
        {"/opt/%f/x", R"("/opt/%%f/x")"},
        {"/opt/a\"b", R"("/opt/a\\"b")"},
        {"/opt/a\\b", R"("/opt/a\\\\b")"},
        {"/opt/a$b", R"("/opt/a\\$b")"},
        {"/opt/a`b", R"("/opt/a\\`b")"},
        {"/opt/王老师/x", R"("/opt/王老师/x")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DesktopExecQuote(c.path), c.exec);
    }
}

class AutostartEntryTest : public testing::Test {
protected:
    std::filesystem::path Entry() const { return config_ / "autostart" / "bd.desktop"; }

    bdtest::TempDir dir_;
    std::filesystem::path config_ = dir_.path() / "my config 100%";
    bdtest::ScopedEnv configEnv_{"XDG_CONFIG_HOME", config_.string()};
};

TEST_F(AutostartEntryTest, WritesAndRemovesTheEntry) {
    EXPECT_EQ(AutostartFolder(), config_.string() + "/autostart/");
    ASSERT_TRUE(SetAutostartEntry("bd.desktop", "塔维联屏", "/opt/my apps/100%/Brightdesk", true));
    EXPECT_EQ(dir_.Read("my config 100%/autostart/bd.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=塔维联屏\n"
              "Exec=\"/opt/my apps/100%%/Brightdesk\"\n"
              "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(SetAutostartEntry("bd.desktop", "塔维联屏", "/opt/other", true));
    EXPECT_NE(dir_.Read("my config 100%/autostart/bd.desktop").find("Exec=\"/opt/other\"\n"),
              std::string::npos)
        << "rewritten, not appended";
    EXPECT_TRUE(SetAutostartEntry("bd.desktop", "", "", false));
    EXPECT_FALSE(std::filesystem::exists(Entry()));
    EXPECT_TRUE(SetAutostartEntry("bd.desktop", "", "", false)) << "already gone";
}

TEST_F(AutostartEntryTest, RefusesWhatCouldNotStartTheProgram) {
    struct Case {
        const char* fileName;
        const char* executable;
    } cases[] = {
        {"bd.desktop", "relative/Brightdesk"}, {"bd.desktop", ""},
        {"bd.desktop", "/opt/a\nb"},           {"", "/opt/Brightdesk"},
        {"../bd.desktop", "/opt/Brightdesk"},  {"..", "/opt/Brightdesk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fileName) + " " + c.executable);
        EXPECT_FALSE(SetAutostartEntry(c.fileName, "塔维联屏", c.executable, true));
    }
    EXPECT_FALSE(std::filesystem::exists(config_ / "autostart" / "bd.desktop"));
    EXPECT_FALSE(std::filesystem::exists(config_ / "bd.desktop"));
    EXPECT_FALSE(SetAutostartEntry("", "", "", false)) << "never removes the folder itself";
}

TEST_F(AutostartEntryTest, WithoutXdgConfigHomeUsesTheHomeFolder) {
    bdtest::ScopedEnv home("HOME", dir_.path().string());
    {
        bdtest::ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(AutostartFolder(), dir_.str() + ".config/autostart/");
    }
    bdtest::ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(AutostartFolder(), dir_.str() + ".config/autostart/")
        << "a relative value is ignored";
}

}  // namespace
}  // namespace bd::sys
