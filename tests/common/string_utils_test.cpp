#include "common/string_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlEncode, KeepsOnlyAlphanumericsSlashAndDot) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"a b/c.d-e_f~", "a%20b/c.d%2De%5Ff%7E"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {"%", "%25"},
        {"+&=?#", "%2B%26%3D%3F%23"},
        {"AZaz09", "AZaz09"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlEncode(c.in), c.out);
    }
}

TEST(SplitKeyValue, CutsAtTheFirstEqualsSignWithoutTrimming) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        {"k=v", true, "k", "v"},
        {"token=a=b", true, "token", "a=b"},
        {"=v", true, "", "v"},
        {"k=", true, "k", ""},
        {" k = v ", true, " k ", " v "},
        {"novalue", false, "old-key", "old-value"},
        {"", false, "old-key", "old-value"},
        {nullptr, false, "old-key", "old-value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        std::string key = "old-key";
        std::string value = "old-value";
        EXPECT_EQ(SplitKeyValue(c.text, key, value), c.ok);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(value, c.value);
    }
}

TEST(Trim, RemovesOnlyBlanksAtBothEnds) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"  a b  ", "a b"}, {"   ", ""}, {"", ""},    {"\ta\t", "\ta\t"},
        {" \r\n", "\r\n"},  {"x", "x"},  {" x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        EXPECT_EQ(TrimString(text), c.out);
        EXPECT_EQ(text, c.out) << "TrimString changes its argument";

        std::wstring wide(c.in.begin(), c.in.end());
        std::wstring expected(c.out.begin(), c.out.end());
        EXPECT_EQ(TrimWideString(wide), expected);
        EXPECT_EQ(wide, std::wstring(c.in.begin(), c.in.end())) << "works on its own copy";
    }
}

TEST(ReplaceAll, GoesOnAfterTheInsertedText) {
    struct Case {
        std::string text;
        std::string pattern;
        std::string replacement;
        std::string out;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"k=v\r\nPath=/\r\n", "\r\n", ";", "k=v;Path=/;"},
        {"abab", "ab", "", ""},
        {"xyz", "q", "r", "xyz"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        std::string text = c.text;
        ReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.out);
    }
}

TEST(IsDigitKey, AcceptsTheDigitRowAndTheKeypadOnly) {
    for (unsigned key : {48u, 50u, 57u, 96u, 100u, 105u}) {
        EXPECT_TRUE(IsDigitKey(key)) << key;
    }
    for (unsigned key : {0u, 47u, 58u, 65u, 95u, 106u, 0x130u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(IsDigitKey(key)) << key;
    }
    EXPECT_EQ(VK_NUMPAD0, 96u);
    EXPECT_EQ(VK_NUMPAD9, 105u);
}

}  // namespace
