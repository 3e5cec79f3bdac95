// The cookie mirror's matching and order, without a browser.
#include "platform/web/cookie_mirror.h"

#include <gtest/gtest.h>

namespace {

QNetworkCookie Cookie(const char* name, const char* value, const char* domain, const char* path) {
    QNetworkCookie cookie(name, value);
    cookie.setDomain(QString::fromLatin1(domain));
    cookie.setPath(QString::fromLatin1(path));
    return cookie;
}

TEST(CookieMatchesUrl, DomainPathSecureAndExpiry) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QNetworkCookie secure = Cookie("s", "1", "127.0.0.1", "/");
    secure.setSecure(true);
    QNetworkCookie http = Cookie("h", "1", "127.0.0.1", "/");
    http.setHttpOnly(true);
    QNetworkCookie expired = Cookie("e", "1", "127.0.0.1", "/");
    expired.setExpirationDate(now.addSecs(-1));
    QNetworkCookie fresh = Cookie("f", "1", "127.0.0.1", "/");
    fresh.setExpirationDate(now.addSecs(60));
    struct Case {
        QNetworkCookie cookie;
        const char* url;
        bool includeHttpOnly;
        bool expected;
    };
    const Case cases[] = {
        {Cookie("a", "1", "127.0.0.1", "/"), "http://127.0.0.1:9/x", false, true},
        {Cookie("a", "1", "127.0.0.1", "/"), "http://localhost:9/x", false, false},
        {Cookie("a", "1", ".example.com", "/"), "http://example.com/", false, true},
        {Cookie("a", "1", ".example.com", "/"), "http://www.Example.com/", false, true},
        {Cookie("a", "1", ".example.com", "/"), "http://badexample.com/", false, false},
        {Cookie("a", "1", "example.com", "/"), "http://www.example.com/", false, false},
        {Cookie("a", "1", "127.0.0.1", "/a"), "http://127.0.0.1/a", false, true},
        {Cookie("a", "1", "127.0.0.1", "/a"), "http://127.0.0.1/a/b", false, true},
        {Cookie("a", "1", "127.0.0.1", "/a"), "http://127.0.0.1/ab", false, false},
        {Cookie("a", "1", "127.0.0.1", "/a/"), "http://127.0.0.1/a/b", false, true},
        {Cookie("a", "1", "127.0.0.1", "/a"), "http://127.0.0.1", false, false},
        {secure, "http://127.0.0.1/", false, false},
        {secure, "https://127.0.0.1/", false, true},
        {http, "http://127.0.0.1/", false, false},
        {http, "http://127.0.0.1/", true, true},
        {expired, "http://127.0.0.1/", false, false},
        {fresh, "http://127.0.0.1/", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bd::web::CookieMatchesUrl(c.cookie, QUrl(QString::fromLatin1(c.url)),
                                            c.includeHttpOnly, now),
                  c.expected)
            << c.cookie.toRawForm().toStdString() << " for " << c.url;
    }
}

TEST(CookieMirror, LongestPathFirstThenOldestAndReplacements) {
    bd::web::CookieMirror mirror(nullptr);
    mirror.Add(Cookie("a", "root-old", "127.0.0.1", "/"));
    mirror.Add(Cookie("a", "deep", "127.0.0.1", "/course"));
    mirror.Add(Cookie("b", "root-new", "127.0.0.1", "/"));
    mirror.Add(Cookie("other", "x", "localhost", "/"));
    QStringList values;
    for (const auto& cookie : mirror.CookiesFor(QUrl("http://127.0.0.1/course/begin?x"), true)) {
        values << QString::fromUtf8(cookie.value());
    }
    EXPECT_EQ(values, (QStringList{"deep", "root-old", "root-new"}));

    mirror.Add(Cookie("a", "root-changed", "127.0.0.1", "/"));
    mirror.Remove(Cookie("a", "", "127.0.0.1", "/course"));
    values.clear();
    for (const auto& cookie : mirror.CookiesFor(QUrl("http://127.0.0.1/course/begin?x"), true)) {
        values << QString::fromUtf8(cookie.value());
    }
    EXPECT_EQ(values, (QStringList{"root-changed", "root-new"}));
    EXPECT_EQ(mirror.size(), 3);
}

}  // namespace
