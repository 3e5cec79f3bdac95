#include "platform/sys/text_convert.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    const char* name;
    const wchar_t* wide;
    const char* utf8;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class TextConvertRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(TextConvertRoundTrip, WideAndUtf8AgreeBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    EXPECT_EQ(WideToAnsi(c.wide), c.utf8);
    EXPECT_EQ(AnsiToWide(c.utf8), c.wide);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.utf8);
    auto viaIconv = WideToUtf8Iconv(c.wide);
    ASSERT_TRUE(viaIconv.has_value());
    EXPECT_EQ(*viaIconv, c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextConvertRoundTrip,
                         testing::Values(RoundTrip{"Empty", L"", ""},
                                         RoundTrip{"Ascii", L"abc", "abc"},
                                         RoundTrip{"Chinese", L"课堂", "\xE8\xAF\xBE\xE5\xA0\x82"},
                                         // Outside the Basic Multilingual Plane: converts whole.
                                         RoundTrip{"ExtensionB", L"a\U00020BB7b",
                                                   "a\xF0\xA0\xAE\xB7"
                                                   "b"},
                                         RoundTrip{"Emoji", L"\U0001F600", "\xF0\x9F\x98\x80"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(TextConvert, NullInputGivesEmptyText) {
    EXPECT_EQ(WideToAnsi(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(WideToUtf8(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), L"");
}

TEST(TextConvert, InvalidInputBecomesReplacementCharacterNotACut) {
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              L"a\uFFFDb");
    EXPECT_EQ(Utf8ToWide("ab\xE4"), L"ab\uFFFD");
    std::wstring loneSurrogate = L"a";
    loneSurrogate.push_back(static_cast<wchar_t>(0xD800));
    loneSurrogate += L"b";
    EXPECT_EQ(WideToUtf8(loneSurrogate),
              "a\xEF\xBF\xBD"
              "b");
    // The iconv form reports the failure instead of an empty success.
    EXPECT_FALSE(WideToUtf8Iconv(loneSurrogate).has_value());
}

TEST(TextConvert, LegacyCodePageDecodes) {
    auto gbk = CodePageToWide("\xBF\xCE\xCC\xC3", "GBK");
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(*gbk, L"课堂");
    EXPECT_FALSE(CodePageToWide("x", "NO-SUCH-CODEPAGE").has_value());
    // Bytes the code page lacks, and a lead byte cut off at the end.
    EXPECT_EQ(CodePageToWide("a\xFF"
                             "b",
                             "GBK"),
              L"a\uFFFDb");
    EXPECT_EQ(CodePageToWide("a\xBF", "GBK"), L"a\uFFFD");
}

TEST(TextConvert, Utf16ConvertsBothWaysAndReplacesWhatIsBroken) {
    EXPECT_EQ(Utf8ToUtf16("课堂 \xF0\x9F\x98\x80"), u"课堂 \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"课堂 \U0001F600"), "课堂 \xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b\xC0\x80"
                          "c\xED\xA0\x80"),
              u"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xE8\xAF"), u"\uFFFD\uFFFD") << "cut sequence";
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

}  // namespace
