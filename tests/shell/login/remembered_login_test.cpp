// The reader of the remembered-login file: its three lines, their line ends,
// missing lines and files, and lines that cannot be read.
#include <gtest/gtest.h>

#include "common/service_settings.h"
#include "shell/login/remembered_login.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kAccountLine = "53F95F277072FE7E";  // "teacher1"
constexpr const char* kPasswordLine = "7E8BCAE408F72D118C9169C6962BA17144BF842934548A9E";

ServiceSettings Keys() {
    ServiceSettings settings;
    settings.loginStoreKey1 = "TestKey12";
    settings.loginStoreKey2 = "TestPass34";
    return settings;
}

TEST(RememberedLogin, TableOfFiles) {
    const std::string a = kAccountLine;
    const std::string p = kPasswordLine;
    struct Case {
        const char* what;
        std::string content;
        std::wstring account;
        std::wstring password;
    } cases[] = {
        {"CR LF lines and a free third line", a + "\r\n" + p + "\r\nanything\r\n", L"teacher1",
         L"Secret-Pass_2024!"},
        {"LF lines without a third", a + "\n" + p + "\n", L"teacher1", L"Secret-Pass_2024!"},
        {"no line end at all", a + "\n" + p, L"teacher1", L"Secret-Pass_2024!"},
        {"one line: no password", a, L"teacher1", L""},
        {"an empty first line", "\n" + p + "\n", L"", L"Secret-Pass_2024!"},
        {"an empty file", "", L"", L""},
        {"an over-long line is refused", std::string(9000, 'A') + "\n" + p, L"",
         L"Secret-Pass_2024!"},
    };
    bdtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir.Write("KestrelroomInfo.UBI", c.content);
        const auto login = ReadRememberedLogin(path.string(), Keys());
        ASSERT_TRUE(login.has_value());
        EXPECT_EQ(login->account, c.account);
        EXPECT_EQ(login->password, c.password);
    }
}

TEST(RememberedLogin, AMissingFileOrKeyGivesNothingToUse) {
    bdtest::TempDir dir;
    EXPECT_FALSE(ReadRememberedLogin(dir.str() + "KestrelroomInfo.UBI", Keys()).has_value());

    const auto path =
        dir.Write("KestrelroomInfo.UBI", std::string(kAccountLine) + "\n" + kPasswordLine);
    ServiceSettings noKeys;
    const auto login = ReadRememberedLogin(path.string(), noKeys);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->account, L"");
    EXPECT_EQ(login->password, L"");
}

}  // namespace
