// Cookie records into browser cookies, and the visitor's report.
#include "browser/cookie_transfer.h"

#include <gtest/gtest.h>

#include "tests/browser/recording_delegates.h"

namespace {

CookieRecord Record(const char* name, const char* value, int expires, int httpOnly, int secure) {
    CookieRecord r;
    r.name = name;
    r.value = value;
    r.domain = ".service.example";
    r.path = "/";
    r.hasExpires = expires;
    r.httpOnly = httpOnly;
    r.secure = secure;
    return r;
}

TEST(ToNetworkCookie, EveryFlagCarriesOver) {
    struct Case {
        CookieRecord record;
        bool httpOnly, secure;
    };
    const Case cases[] = {
        {Record("a", "1", 1, 1, 1), true, true},
        {Record("b", "2", 0, 0, 1), false, true},
        {Record("c", "3", 0, 1, 0), true, false},
        {Record("d", "4", 1, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        QNetworkCookie cookie = ToNetworkCookie(c.record);
        EXPECT_EQ(cookie.name().toStdString(), c.record.name);
        EXPECT_EQ(cookie.value().toStdString(), c.record.value);
        EXPECT_EQ(cookie.domain(), QStringLiteral(".service.example"));
        EXPECT_EQ(cookie.path(), QStringLiteral("/"));
        EXPECT_EQ(cookie.isHttpOnly(), c.httpOnly) << c.record.name;
        EXPECT_EQ(cookie.isSecure(), c.secure) << c.record.name;
        EXPECT_TRUE(cookie.isSessionCookie()) << "expiry flag without a date stays a session";
    }
}

TEST(ToNetworkCookie, AnExpiryAheadIsKeptAndOnePastIsNot) {
    CookieRecord ahead = Record("a", "1", 1, 0, 0);
    ahead.expires = "Wed, 01 Jan 2125 00:00:00 GMT";
    EXPECT_EQ(ToNetworkCookie(ahead).expirationDate().date().year(), 2125);

    CookieRecord past = ahead;
    past.expires = "Thu, 01 Jan 2000 00:00:00 GMT";
    EXPECT_TRUE(ToNetworkCookie(past).isSessionCookie()) << "a lost login is worse";

    CookieRecord garbage = ahead;
    garbage.expires = "soon";
    EXPECT_TRUE(ToNetworkCookie(garbage).isSessionCookie());

    CookieRecord hostOnly = Record("h", "1", 0, 0, 0);
    hostOnly.domain.clear();
    EXPECT_TRUE(ToNetworkCookie(hostOnly).domain().isEmpty());
}

QList<QNetworkCookie> Cookies(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    QList<QNetworkCookie> list;
    for (auto [name, value] : pairs) {
        list.append(QNetworkCookie(name, value));
    }
    return list;
}

void RunVisit(CCookieVisitor& visitor, const QList<QNetworkCookie>& cookies) {
    for (int i = 0; i < cookies.size(); ++i) {
        bool deleteCookie = false;
        EXPECT_TRUE(visitor.Visit(cookies[i], i, static_cast<int>(cookies.size()), deleteCookie));
        EXPECT_FALSE(deleteCookie);
    }
}

TEST(CCookieVisitor, ReportsOnceOnTheLastCookieToItsKindsSlot) {
    bdtest::RecordingCookieDelegate delegate;
    CCookieVisitor visitor;
    visitor.delegate = &delegate;
    RunVisit(visitor, Cookies({{"a", "1"}, {"b", "2"}, {"c", ""}}));
    ASSERT_EQ(delegate.dialog.size(), 1u);
    EXPECT_EQ(delegate.dialog[0], (CookieNameValueMap{{"a", "1"}, {"b", "2"}}));
    EXPECT_TRUE(delegate.global.empty());

    bdtest::RecordingCookieDelegate second;
    CCookieVisitor global(1);
    global.delegate = &second;
    RunVisit(global, Cookies({{"a", "1"}, {"a", "2"}}));
    EXPECT_TRUE(second.dialog.empty());
    ASSERT_EQ(second.global.size(), 1u);
    EXPECT_EQ(second.global[0], (CookieNameValueMap{{"a", "2"}}));

    bdtest::RecordingCookieDelegate third;
    CCookieVisitor other(2);
    other.delegate = &third;
    RunVisit(other, Cookies({{"a", "1"}}));
    EXPECT_TRUE(third.dialog.empty());
    EXPECT_TRUE(third.global.empty());
}

}  // namespace
