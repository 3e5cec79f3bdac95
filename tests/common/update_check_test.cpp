// The update check's own logic: version comparison, the apk-info reader, the
// reminder settings in UpdateSetting.ini, the progress text and web addresses.
#include "common/update_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sys/private_profile.h"
#include "platform/sys/text_convert.h"
#include "tests/common/scripted_update_ui.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(UpdateCheckVersions, CompareStepByStep) {
    struct Case {
        const wchar_t* server;
        const wchar_t* installed;
        int expected;
    } cases[] = {
        {L"2.1.7.1", L"2.1.6.20855", 1},
        {L"2.1.6.20855", L"2.1.6.20855", 0},
        {L"2.1.5.30000", L"2.1.6.1", -1},
        // A short version repeats its last part in the remaining steps.
        {L"2.1.6", L"2.1.6.20855", -1},
        {L"2.1.6", L"2.1.6.6", 0},
        {L"3", L"2.9.9.9", 1},
        // Non-digits count as 0.
        {L"2.1.x.1", L"2.1.0.1", 0},
        {L"", L"2.1.6.20855", -1},
        {L"0.0.0.1", L"", 1},
        // Only four steps count.
        {L"2.1.6.20855.9", L"2.1.6.20855.1", 0},
        // Numbers past the integer range are clamped, not wrapped.
        {L"99999999999.0.0.0", L"2147483647.0.0.0", 0},
        {L"2147483647.0.0.0", L"-99999999999.0.0.0", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUpdateCheck::CompareVersions(c.server, c.installed), c.expected)
            << testing::PrintToString(std::wstring(c.server)) << " vs "
            << testing::PrintToString(std::wstring(c.installed));
    }
}

TEST(UpdateCheckAnswer, AcceptedAnswersFillTheRecord) {
    ApkInfo info;
    ASSERT_EQ(CUpdateHttpClient::ParseApkInfo(
                  R"({"result":1,"msg":{"apkInfo":{"isForcedTooltip":1,"showedversion":"2.1.7",)"
                  R"("needTooltip":1,"downloadurl":"http://h/p?a=1&_fix=.exe&b=2","name":"新版",)"
                  R"("tooltipUrl":"http://h/t","isForcedUpdate":1,"apkId":"x","message":"说明",)"
                  R"("type":"1","downNum":7,"version":"2.1.7.1"}}})",
                  info),
              0);
    EXPECT_EQ(info.isForcedTooltip, 1);
    EXPECT_EQ(info.showedversion, L"2.1.7");
    EXPECT_EQ(info.needTooltip, 1);
    EXPECT_EQ(info.downloadurl, L"http://h/p?a=1&_fix=.exe&b=2");
    EXPECT_EQ(info.fileSuffix, L"exe");
    EXPECT_EQ(info.name, L"新版");
    EXPECT_EQ(info.tooltipUrl, L"http://h/t");
    EXPECT_EQ(info.isForcedUpdate, 1);
    EXPECT_EQ(info.apkId, L"x");
    EXPECT_EQ(info.message, L"说明");
    EXPECT_EQ(info.type, L"1");
    EXPECT_EQ(info.downNum, 7);
    EXPECT_EQ(info.version, L"2.1.7.1");
}

TEST(UpdateCheckAnswer, SuffixComesFromTheDownloadUrl) {
    struct Case {
        const char* url;
        const wchar_t* suffix;
    } cases[] = {
        {"http://h/p?a=1&_fix=.exe&b=2", L"exe"},
        {"http://h/p?x=2&_fix=.msi", L"msi"},
        {"http://h/p?x=2", L""},
        {"http://h/p?_fix=.&b", L""},
    };
    for (const auto& c : cases) {
        ApkInfo info;
        const std::string text =
            std::string(R"({"result":1,"msg":{"apkInfo":{"downloadurl":")") + c.url + R"("}}})";
        ASSERT_EQ(CUpdateHttpClient::ParseApkInfo(text, info), 0) << c.url;
        EXPECT_EQ(info.fileSuffix, c.suffix) << c.url;
    }
}

TEST(UpdateCheckAnswer, RefusedAnswersLeaveTheRecordAsItWas) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"", -1},
        {"not json", -1},
        {"null", -1},
        {"[1,2]", -1},
        {R"({"msg":{"apkInfo":{"version":"9"}}})", -1},
        {R"({"result":"1","msg":{"apkInfo":{"version":"9"}}})", -1},
        {R"({"result":0,"msg":{"apkInfo":{"version":"9"}}})", -1},
        {R"({"result":1,"msg":"busy"})", -1},
        {R"({"result":1,"msg":{}})", -1},
        {R"({"result":1,"msg":{"apkInfo":"9"}})", -1},
        // Any other result has nothing to read, without failing.
        {R"({"result":2,"msg":{"apkInfo":{"version":"9"}}})", 0},
        // Keys of another type keep the field.
        {R"({"result":1,"msg":{"apkInfo":{"version":9,"isForcedUpdate":"1"}}})", 0},
    };
    for (const auto& c : cases) {
        ApkInfo info;
        info.version = L"kept";
        info.isForcedUpdate = 5;
        EXPECT_EQ(CUpdateHttpClient::ParseApkInfo(c.text, info), c.expected) << c.text;
        EXPECT_EQ(info.version, L"kept") << c.text;
        EXPECT_EQ(info.isForcedUpdate, 5) << c.text;
    }
}

TEST(UpdateCheckAnswer, NumbersOfAnyFormAreTakenAsIntegers) {
    ApkInfo info;
    ASSERT_EQ(CUpdateHttpClient::ParseApkInfo(
                  R"({"result":1.0,"msg":{"apkInfo":{"downNum":1e300,"isForcedUpdate":1.9,)"
                  R"("needTooltip":-1e300}}})",
                  info),
              0);
    EXPECT_EQ(info.downNum, 2147483647);
    EXPECT_EQ(info.isForcedUpdate, 1);
    EXPECT_EQ(info.needTooltip, -2147483647 - 1);
}

class UpdateSettingsTest : public testing::Test {
protected:
    bdtest::TempDir folder;
    CUpdateCheck check{folder.str(), L"塔维联屏客户端", L"2.1.6.20855"};
};

TEST_F(UpdateSettingsTest, ReminderSwitch) {
    EXPECT_FALSE(check.IsUpdateReminderOff());
    struct Step {
        int value;
        int stored;
    } steps[] = {{-1, 1}, {-1, 0}, {5, 1}, {0, 0}, {1, 1}, {-7, 0}, {2, 1}};
    for (const auto& s : steps) {
        check.SetUpdateReminderOff(s.value);
        EXPECT_EQ(bd::sys::GetPrivateProfileInt("Setting", "Type", -9, check.settingsPath()),
                  s.stored)
            << s.value;
        EXPECT_EQ(check.IsUpdateReminderOff(), s.stored == 1);
    }
}

TEST_F(UpdateSettingsTest, DeclinedVersionIsStored) {
    StoredServerVersion stored;
    EXPECT_EQ(CUpdateCheck::ReadServerVersion(check.settingsPath(), stored), 0);
    EXPECT_EQ(stored.version, L"");
    EXPECT_FALSE(stored.declined);

    check.WriteUpdateSettings(L"2.1.7.1", 1);
    EXPECT_EQ(folder.Read("UpdateSetting.ini").find("ServerVersion=2.1.7.1") != std::string::npos,
              true);
    CUpdateCheck::ReadServerVersion(check.settingsPath(), stored);
    EXPECT_EQ(stored.version, L"2.1.7.1");
    EXPECT_TRUE(stored.declined);

    // A server's version cannot add lines to the settings file, and its Type
    // is not stored without it.
    check.WriteUpdateSettings(L"2.1.8\n[Setting]\nType=0", 0);
    CUpdateCheck::ReadServerVersion(check.settingsPath(), stored);
    EXPECT_EQ(stored.version, L"2.1.7.1");
    EXPECT_TRUE(stored.declined);

    check.WriteUpdateSettings(std::wstring(300, L'9'), 1);
    CUpdateCheck::ReadServerVersion(check.settingsPath(), stored);
    EXPECT_EQ(stored.version, std::wstring(259, L'9'));
}

TEST_F(UpdateSettingsTest, NoProgressBeforeAnyDownload) {
    EXPECT_EQ(check.GetDownloadProgressText(), L"");
    EXPECT_EQ(check.IsForcedUpdate(), 0);
    EXPECT_EQ(check.GetProductName(), L"塔维联屏客户端");
    EXPECT_EQ(check.GetFileVersion(), L"2.1.6.20855");
}

TEST_F(UpdateSettingsTest, OnlyWebAddressesOpen) {
    auto ui = std::make_shared<bdtest::ScriptedUpdateUi>();
    check.SetUi(ui);
    struct Case {
        const wchar_t* address;
        bool opens;
    } cases[] = {
        {L"http://example.test/notes", true},
        {L"HTTPS://example.test/a?b=1", true},
        {L"http://", false},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"/usr/bin/xterm", false},
        {L"", false},
        {L"httpx://h", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(check.OpenWithExplorer(c.address), c.opens)
            << testing::PrintToString(std::wstring(c.address));
        if (c.opens) {
            expected.push_back(WideToUtf8(c.address));
        }
    }
    EXPECT_EQ(ui->pages(), expected);
}

}  // namespace
