/*
 * Runs ParseSetCookie over a table of header values and compares the resulting record field by
 * field. Expected records start from a default CookieRecord and set only what the header should
 * change, so a field filled by mistake also fails. The last test covers repeated calls on one
 * list.
 */
#include <gtest/gtest.h>

#include "common/cookie_record.h"

namespace {

CookieRecord Make(std::string name, std::string value) {
    CookieRecord r;
    r.name = std::move(name);
    r.value = std::move(value);
    return r;
}

struct Case {
    const char* header;
    CookieRecord expected;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // The record is taken by value, so a block may pass the same one for several headers.
    auto add = [&cases](const char* header, CookieRecord r) {
        cases.push_back({header, std::move(r)});
    };
    {
        CookieRecord r = Make("uid", "123");
        r.path = "/";
        r.httpOnly = 1;
        add("uid=123; Path=/; HttpOnly", r);
    }
    {
        // The first pair is the cookie; unknown attributes after it are ignored.
        add("sid=x; Priority=High", Make("sid", "x"));
        add("a=1; b=2", Make("a", "1"));
        add("sid=x; Version=1; Comment=hi", Make("sid", "x"));
    }
    {
        // A line break separates attributes just as a semicolon does.
        CookieRecord r = Make("k", "v");
        r.path = "/x";
        add("k=v\r\nPath=/x", r);
    }
    {
        CookieRecord r = Make("id", "7");
        // The comma inside the date does not split it, and a flag records that a date was given.
        r.hasExpires = 1;
        r.expires = "Wed, 21 Oct 2026 07:28:00 GMT";
        add("id=7; Expires=Wed, 21 Oct 2026 07:28:00 GMT", r);
    }
    {
        CookieRecord r = Make("id", "7");
        r.maxAge = "3600";
        add("id=7; Max-Age=3600", r);
    }
    {
        // A known attribute in first place is still an attribute, so name and value stay empty;
        // its name matches in any case.
        CookieRecord r;
        r.path = "/";
        r.domain = ".example";
        add("path=/; DOMAIN=.example", r);
    }
    {
        CookieRecord r = Make("c", "1");
        r.domain = "x";
        r.size = "12";
        r.sameSite = "Lax";
        // Blanks around an attribute's name are dropped, so "Domain =x" sets the domain to "x".
        add("c=1; Domain =x; size=12; samesite=Lax", r);
    }
    // Only the first equals sign divides name from value: "token=a=b" gives "a=b".
    add("token=a=b", Make("token", "a=b"));
    add("=v", Make("", "v"));
    {
        // The value of an attribute is kept as sent.
        CookieRecord r = Make("p", "1");
        r.path = " /";
        add("p=1; Path= /", r);
    }
    {
        CookieRecord r = Make("s", "1");
        r.secure = 1;
        add("s=1; secure ", r);
        add("s=1;\t Secure", r);
    }
    {
        // Neither flag without a bare token; after the first pair it is ignored.
        add("Secure=1", Make("Secure", "1"));
        add("s=1; Secure=1; HttpOnly=yes", Make("s", "1"));
    }
    // Input without any pair still succeeds and yields one empty record.
    add("", CookieRecord{});
    add(";;;", CookieRecord{});
    add(" ; \r\n ;", CookieRecord{});
    return cases;
}

TEST(ParseSetCookie, TableOfHeaderValues) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.header);
        CookieRecords list;
        EXPECT_EQ(ParseSetCookie(c.header, list), 0);
        // Must stop the test on failure, since list[0] is read next.
        ASSERT_EQ(list.size(), 1u);
        const CookieRecord& got = list[0];
        EXPECT_EQ(got.name, c.expected.name);
        EXPECT_EQ(got.value, c.expected.value);
        EXPECT_EQ(got.path, c.expected.path);
        EXPECT_EQ(got.domain, c.expected.domain);
        EXPECT_EQ(got.expires, c.expected.expires);
        EXPECT_EQ(got.hasExpires, c.expected.hasExpires);
        EXPECT_EQ(got.maxAge, c.expected.maxAge);
        EXPECT_EQ(got.size, c.expected.size);
        EXPECT_EQ(got.sameSite, c.expected.sameSite);
        EXPECT_EQ(got.httpOnly, c.expected.httpOnly);
        EXPECT_EQ(got.secure, c.expected.secure);
    }
}

TEST(ParseSetCookie, AppendsOneRecordPerCallToWhatIsThere) {
    CookieRecords list;
    ParseSetCookie(" a=1; Path=/", list);
    ParseSetCookie("b=2", list);
    // A null header is accepted and appends an empty record, so three calls always give three
    // entries.
    ParseSetCookie(nullptr, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "a");
    EXPECT_EQ(list[1].name, "b");
    EXPECT_EQ(list[2], CookieRecord{});
}

}  // namespace
