/*
 * Feeds tables of inputs to three URL text functions and compares each result with the exact text
 * expected. Two of them percent-escape a query value, one strictly and one sparing what is already
 * escaped; the third hides chosen values so that a URL can be shown.
 */
#include "common/url_query.h"

#include <gtest/gtest.h>

#include "platform/sys/text_convert.h"

namespace {

TEST(EscapeQueryValue, OnlyUnreservedBytesPassUnchanged) {
    // The explicit length 3 keeps the leading NUL; without it the string would be empty.
    const std::pair<std::string, std::string> cases[] = {
        {"1234", "1234"},
        {"aZ09-._~", "aZ09-._~"},
        {"a&b=c#d+e f", "a%26b%3Dc%23d%2Be%20f"},
        {"课", "%E8%AF%BE"},
        {std::string("\0/%", 3), "%00%2F%25"},
        {"", ""},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(EscapeQueryValue(raw), escaped) << raw;
    }
}

TEST(QueryValueAsGiven, EscapesOnlyWhatBreaksTheQuery) {
    // A percent sign passes, so q%2B1%3D is not escaped again into q%252B1%253D.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"q%2B1%3D", L"q%2B1%3D"},
        {L"课-._~!*'()/:@,;$", L"课-._~!*'()/:@,;$"},
        {L"a&b=c#d+e f?g", L"a%26b%3Dc%23d%2Be%20f%3Fg"},
        {std::wstring(L"\0\x1F\x7F", 3), L"%00%1F%7F"},
        {L"", L""},
    };
    for (const auto& [raw, given] : cases) {
        EXPECT_EQ(QueryValueAsGiven(raw), given);
        EXPECT_EQ(QueryValueAsGiven(WideToUtf8(raw)), WideToUtf8(given))
            << "the same rule in UTF-8";
    }
}

TEST(MaskQueryValues, HidesTheSecretValuesAndKeepsTheRest) {
    // Keys match whole, so pwdx and xpwd keep their values, while a bare pwd gains a mask. The
    // fragment is dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"http://h/api/login?verify=false&name=t&pwd=s%20x&ip=1.2.3.4",
         "http://h/api/login?verify=false&name=t&pwd=***&ip=1.2.3.4"},
        {"http://h/apis/loginByCode/login?connectCode=1234&enc=abcdef",
         "http://h/apis/loginByCode/login?connectCode=***&enc=***"},
        {"http://h/x?pwd", "http://h/x?pwd=***"},
        {"http://h/x?pwdx=1&xpwd=2&pwd=", "http://h/x?pwdx=1&xpwd=2&pwd=***"},
        {"http://h/x?a=1#pwd=2", "http://h/x?a=1"},
        {"http://h/no/query", "http://h/no/query"},
    };
    for (const auto& [url, shown] : cases) {
        EXPECT_EQ(MaskQueryValues(url), shown) << url;
    }
}

}  // namespace
