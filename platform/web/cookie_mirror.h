// A copy of the browser's cookie store, kept from the store's change signals,
// because Qt WebEngine cannot be asked for "the cookies of this address". The
// matching follows RFC 6265 and the order is Chromium's (longest path first,
// then oldest), so callers that let a later cookie replace an earlier one of
// the same name see what a page would see.
#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>
#include <cstdint>
#include <vector>

class QWebEngineCookieStore;

namespace bd::web {

// Domain match: a domain with a leading dot matches itself and every host
// below it; any other domain matches only that exact host.
bool CookieDomainMatches(const QString& cookieDomain, const QString& host);
// Path match of RFC 6265 5.1.4 ("/a" matches "/a" and "/a/b", never "/ab").
bool CookiePathMatches(const QString& cookiePath, const QString& requestPath);
// Whether the browser would send the cookie with a request for the address.
bool CookieMatchesUrl(const QNetworkCookie& cookie, const QUrl& url, bool includeHttpOnly,
                      const QDateTime& now);

class CookieMirror : public QObject {
    Q_OBJECT
public:
    // Follows the store from now on; an in-memory profile starts empty, so a
    // mirror attached at its creation misses nothing.
    explicit CookieMirror(QWebEngineCookieStore* store, QObject* parent = nullptr);

    // Records a change by hand (tests, and stores that are not followed).
    void Add(const QNetworkCookie& cookie);
    void Remove(const QNetworkCookie& cookie);

    // The cookies the browser holds for an address, in Chromium's order.
    QList<QNetworkCookie> CookiesFor(const QUrl& url, bool includeHttpOnly,
                                     const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    int size() const { return static_cast<int>(cookies_.size()); }

signals:
    void cookieAdded(const QNetworkCookie& cookie);

private:
    struct Entry {
        QNetworkCookie cookie;
        std::uint64_t order;
    };
    std::vector<Entry> cookies_;
    std::uint64_t next_ = 0;
};

}  // namespace bd::web
