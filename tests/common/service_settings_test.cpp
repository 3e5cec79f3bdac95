/*
 * Checks how settings are loaded from an INI file and how the set shared by the process is
 * replaced. The loading tests work on a temporary folder and look at the returned object alone,
 * without touching the shared set. The replacement test does change it and resets it at the end.
 */
#include "common/service_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(ServiceSettings, MissingFileGivesTheDocumentedDefaultsAndNoSecrets) {
    // The folder is new and nothing is written to it, so the path names a file that does not
    // exist.
    bdtest::TempDir dir;
    ServiceSettings s = LoadServiceSettings(dir.str() + "Service.ini");
    EXPECT_EQ(s.clientId, 1000161);
    EXPECT_EQ(s.shortUserAgent, "user-agent:tarnwick_kestrelroom_v1.0.0.9126");
    // The prefix "user-agent:" takes 11 characters and the text after it 32.
    EXPECT_EQ(s.shortUserAgent.size(), 43u);
    // The long text is assembled from clientId and appToken; with an empty token it ends in the
    // underscore that would precede it.
    EXPECT_EQ(s.LongUserAgent(),
              "user-agent:tarnwickKestrelroom/TarnWickStudy_1000161_1.0_windows_pc_201809130000_1 "
              "Mozilla/5.0 (Windows NT 6.1; Win64; x64)_");
    EXPECT_EQ(s.loginStoreCodePage, "UTF-8");
    EXPECT_EQ(s.autostartFileName, "brightdesk.desktop");
    for (const std::string* secret :
         {&s.appToken, &s.digestSalt, &s.loginStoreKey1, &s.loginStoreKey2, &s.mainServer,
          &s.passwordLoginServer, &s.signerKeys}) {
        EXPECT_EQ(*secret, "");
    }
}

TEST(ServiceSettings, ValuesComeFromTheFile) {
    bdtest::TempDir dir;
    // The text mixes forms the loader has to accept: a byte order mark, a comment line, CRLF
    // endings, a key in capitals and spaces around the equals sign. The \xBF escape ends at the
    // semicolon; a hex digit directly after it would be read as part of the escape.
    auto path = dir.Write("Service.ini",
                          "\xEF\xBB\xBF; test installation\r\n"
                          "[servers]\r\n"
                          "Main=http://127.0.0.1:8080/\r\n"
                          "PASSWORDLOGIN = https://127.0.0.1:8443//\r\n"
                          "QrLogin=http://127.0.0.1:8081\r\n"
                          "ServiceDomain=.example.test\r\n"
                          "Apps=http://127.0.0.1:8082/\r\n"
                          "Crash=http://127.0.0.1:8083\r\n"
                          "[Client]\r\n"
                          "ClientId=42\r\n"
                          "AppToken=123456789012345678\r\n"
                          "DigestSalt=salt\r\n"
                          "[LoginStore]\r\n"
                          "Key1=TestKey12\r\n"
                          "Key2=TestPass34\r\n"
                          "CodePage=GBK\r\n"
                          "[Update]\r\n"
                          "SignerKeys=key1 key2\r\n"
                          "[Crash]\r\n"
                          "MailTo=reports@example.test\r\n"
                          "PrivacyPolicy=http://127.0.0.1:8083/privacy\r\n");
    ServiceSettings s = LoadServiceSettings(path.string());
    EXPECT_EQ(s.mainServer, "http://127.0.0.1:8080") << "trailing slash dropped";
    // Two slashes were written here, so all trailing ones are removed, not just one.
    EXPECT_EQ(s.passwordLoginServer, "https://127.0.0.1:8443");
    EXPECT_EQ(s.qrLoginServer, "http://127.0.0.1:8081");
    EXPECT_EQ(s.serviceDomain, ".example.test");
    EXPECT_EQ(s.clientId, 42);
    EXPECT_EQ(s.appToken, "123456789012345678");
    EXPECT_EQ(s.digestSalt, "salt");
    EXPECT_EQ(s.loginStoreKey1, "TestKey12");
    EXPECT_EQ(s.loginStoreKey2, "TestPass34");
    EXPECT_EQ(s.loginStoreCodePage, "GBK");
    EXPECT_EQ(s.signerKeys, "key1 key2");
    EXPECT_EQ(s.appsServer, "http://127.0.0.1:8082");
    EXPECT_EQ(s.crashServer, "http://127.0.0.1:8083");
    EXPECT_EQ(s.crashMailTo, "reports@example.test");
    EXPECT_EQ(s.crashPrivacyPolicy, "http://127.0.0.1:8083/privacy");
    // ClientId 42 and the token from the file now fill the two variable places.
    EXPECT_EQ(s.LongUserAgent(),
              "user-agent:tarnwickKestrelroom/TarnWickStudy_42_1.0_windows_pc_201809130000_1 "
              "Mozilla/5.0 (Windows NT 6.1; Win64; x64)_123456789012345678");
    EXPECT_EQ(s.shortUserAgent, "user-agent:tarnwick_kestrelroom_v1.0.0.9126") << "default kept";
}

TEST(ServiceSettings, ReplacingTheProcessSettingsLeavesReadersTheirCopy) {
    ServiceSettings s;
    s.clientId = 5;
    SetServiceSettings(s);
    EXPECT_EQ(CurrentServiceSettings()->clientId, 5);
    // The reader keeps what it got while the value is 5. The next SetServiceSettings must put a
    // new object in place and not write into the old one, or this reader would see 6.
    auto before = CurrentServiceSettings();
    s.clientId = 6;
    SetServiceSettings(s);
    EXPECT_EQ(before->clientId, 5) << "a reader's copy stays whole";
    EXPECT_EQ(CurrentServiceSettings()->clientId, 6);
    SetServiceSettings({});
}

// Section and key go in as narrow text, and the message comes back as a wide string with the
// section in brackets before the key.
TEST(ServiceSettings, MissingSettingTextNamesSectionAndKey) {
    EXPECT_EQ(MissingSettingText("LoginStore", "Key1"), L"Service.ini 缺少设置 [LoginStore] Key1");
}

}  // namespace
