#include "platform/web/cookie_mirror.h"

#include <QWebEngineCookieStore>
#include <algorithm>

namespace bd::web {

namespace {

bool SameCookie(const QNetworkCookie& a, const QNetworkCookie& b) {
    return a.name() == b.name() && a.domain().compare(b.domain(), Qt::CaseInsensitive) == 0 &&
           a.path() == b.path();
}

}  // namespace

bool CookieDomainMatches(const QString& cookieDomain, const QString& host) {
    if (cookieDomain.isEmpty() || host.isEmpty()) {
        return false;
    }
    const QString h = host.toLower();
    if (!cookieDomain.startsWith('.')) {
        return cookieDomain.toLower() == h;
    }
    const QString bare = cookieDomain.mid(1).toLower();
    return h == bare || h.endsWith(cookieDomain.toLower());
}

bool CookiePathMatches(const QString& cookiePath, const QString& requestPath) {
    const QString path = requestPath.isEmpty() ? QStringLiteral("/") : requestPath;
    const QString cp = cookiePath.isEmpty() ? QStringLiteral("/") : cookiePath;
    if (path == cp) {
        return true;
    }
    if (!path.startsWith(cp)) {
        return false;
    }
    return cp.endsWith('/') || path.at(cp.size()) == '/';
}

bool CookieMatchesUrl(const QNetworkCookie& cookie, const QUrl& url, bool includeHttpOnly,
                      const QDateTime& now) {
    if (!url.isValid() || !CookieDomainMatches(cookie.domain(), url.host()) ||
        !CookiePathMatches(cookie.path(), url.path())) {
        return false;
    }
    if (cookie.isSecure() && url.scheme() != QLatin1String("https")) {
        return false;
    }
    if (cookie.isHttpOnly() && !includeHttpOnly) {
        return false;
    }
    return cookie.isSessionCookie() || cookie.expirationDate() > now;
}

CookieMirror::CookieMirror(QWebEngineCookieStore* store, QObject* parent) : QObject(parent) {
    if (store) {
        connect(store, &QWebEngineCookieStore::cookieAdded, this, &CookieMirror::Add);
        connect(store, &QWebEngineCookieStore::cookieRemoved, this, &CookieMirror::Remove);
    }
}

void CookieMirror::Add(const QNetworkCookie& cookie) {
    auto found = std::find_if(cookies_.begin(), cookies_.end(),
                              [&](const Entry& e) { return SameCookie(e.cookie, cookie); });
    if (found != cookies_.end()) {
        found->cookie = cookie;  // an overwrite keeps its age
    } else {
        cookies_.push_back({cookie, next_++});
    }
    emit cookieAdded(cookie);
}

void CookieMirror::Remove(const QNetworkCookie& cookie) {
    std::erase_if(cookies_, [&](const Entry& e) { return SameCookie(e.cookie, cookie); });
}

QList<QNetworkCookie> CookieMirror::CookiesFor(const QUrl& url, bool includeHttpOnly,
                                               const QDateTime& now) const {
    std::vector<const Entry*> matching;
    for (const Entry& e : cookies_) {
        if (CookieMatchesUrl(e.cookie, url, includeHttpOnly, now)) {
            matching.push_back(&e);
        }
    }
    std::stable_sort(matching.begin(), matching.end(), [](const Entry* a, const Entry* b) {
        if (a->cookie.path().size() != b->cookie.path().size()) {
            return a->cookie.path().size() > b->cookie.path().size();
        }
        return a->order < b->order;
    });
    QList<QNetworkCookie> result;
    for (const Entry* e : matching) {
        result.append(e->cookie);
    }
    return result;
}

}  // namespace bd::web
