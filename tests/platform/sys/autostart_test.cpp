#include "platform/sys/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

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
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            previous_ = old;
        }
        config_ = dir_.path() / "my config 100%";
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    void TearDown() override {
        if (previous_) {
            setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    std::filesystem::path Entry() const { return config_ / "autostart" / "bd.desktop"; }

    bdtest::TempDir dir_;
    std::filesystem::path config_;
    std::optional<std::string> previous_;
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
    unsetenv("XDG_CONFIG_HOME");
    std::optional<std::string> home;
    if (const char* old = std::getenv("HOME")) {
        home = old;
    }
    setenv("HOME", dir_.path().c_str(), 1);
    EXPECT_EQ(AutostartFolder(), dir_.str() + ".config/autostart/");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(AutostartFolder(), dir_.str() + ".config/autostart/")
        << "a relative value is ignored";
    if (home) {
        setenv("HOME", home->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace
}  // namespace bd::sys
