#include "browser/cookie_transfer.h"

#include <QTimer>

#include "platform/sys/debug_output.h"
#include "platform/web/cookie_mirror.h"
#include "platform/web/web_environment.h"

QNetworkCookie ToNetworkCookie(const CookieRecord& record) {
    QNetworkCookie cookie(QByteArray::fromStdString(record.name),
                          QByteArray::fromStdString(record.value));
    cookie.setDomain(QString::fromStdString(record.domain));
    cookie.setPath(QString::fromStdString(record.path));
    cookie.setHttpOnly(record.httpOnly == 1);
    cookie.setSecure(record.secure == 1);
    if (record.hasExpires == 1 && !record.expires.empty()) {
        // Qt's own Set-Cookie parser reads the date forms servers use.
        const auto parsed = QNetworkCookie::parseCookies(QByteArray("x=y; expires=") +
                                                         QByteArray::fromStdString(record.expires));
        if (parsed.size() == 1 && parsed.front().expirationDate().isValid() &&
            parsed.front().expirationDate() > QDateTime::currentDateTimeUtc()) {
            cookie.setExpirationDate(parsed.front().expirationDate());
        }
    }
    return cookie;
}

void InjectCookies(const std::string& address, CookieRecords records) {
    bd::web::WebEnvironment* environment = bd::web::WebEnvironment::Current();
    if (!environment) {
        return;
    }
    const QUrl origin(QString::fromStdString(address));
    for (const CookieRecord& record : records) {
        if (record.secure == 1 && origin.scheme() != QLatin1String("https")) {
            bd::sys::DebugPrintf("InjectCookies() | secure cookie %s not set for %s\r\n",
                                 record.name.c_str(), origin.host().toUtf8().constData());
            continue;
        }
        environment->SetCookie(ToNetworkCookie(record), origin);
    }
}

bool CCookieVisitor::Visit(const QNetworkCookie& cookie, int count, int total, bool& deleteCookie) {
    (void)deleteCookie;
    if (!cookie.name().isEmpty() && !cookie.value().isEmpty()) {
        cookies_[cookie.name().toStdString()] = cookie.value().toStdString();
    }
    if (delegate && total == count + 1) {
        if (kind_ == 0) {
            delegate->OnCookiesForDialog(cookies_);
        } else if (kind_ == 1) {
            delegate->OnCookiesForGlobal(cookies_);
        }
    }
    return true;
}

namespace {

bool HasCourseCookies(const QList<QNetworkCookie>& cookies) {
    bool course = false;
    bool klass = false;
    for (const QNetworkCookie& cookie : cookies) {
        course = course || cookie.name() == "courseId";
        klass = klass || cookie.name() == "classId";
    }
    return course && klass;
}

void Deliver(const QList<QNetworkCookie>& cookies, CCookieVisitor& visitor) {
    const int total = static_cast<int>(cookies.size());
    for (int i = 0; i < total; ++i) {
        bool deleteCookie = false;
        if (!visitor.Visit(cookies[i], i, total, deleteCookie)) {
            break;
        }
    }
}

}  // namespace

bool VisitUrlCookies(const std::string& url, bool includeHttpOnly,
                     std::shared_ptr<CCookieVisitor> visitor, int maxWaitMs) {
    bd::web::WebEnvironment* environment = bd::web::WebEnvironment::Current();
    if (!environment || !visitor) {
        return false;
    }
    bd::web::CookieMirror* mirror = &environment->cookies();
    const QUrl address(QString::fromStdString(url));
    const auto current = [=] { return mirror->CookiesFor(address, includeHttpOnly); };
    if (HasCourseCookies(current()) || maxWaitMs <= 0) {
        Deliver(current(), *visitor);
        return true;
    }
    // Wait for the page's cookies; report once, on both names or at the limit.
    auto* waiter = new QTimer(mirror);
    waiter->setSingleShot(true);
    auto finish = [=] {
        QObject::disconnect(mirror, nullptr, waiter, nullptr);
        waiter->stop();
        waiter->deleteLater();
        Deliver(current(), *visitor);
    };
    QObject::connect(mirror, &bd::web::CookieMirror::cookieAdded, waiter,
                     [=](const QNetworkCookie&) {
                         if (waiter->isActive() && HasCourseCookies(current())) {
                             finish();
                         }
                     });
    QObject::connect(waiter, &QTimer::timeout, waiter, finish);
    waiter->start(maxWaitMs);
    return true;
}
