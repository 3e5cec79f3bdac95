// Cookies across the border between the web-service client and the browser:
// the login cookies go into the browser's store, and the cookies the browser
// holds for an address come back as name/value pairs.
#pragma once

#include <QNetworkCookie>
#include <QUrl>
#include <memory>
#include <string>

#include "browser/cookie_visitor_delegate.h"
#include "common/cookie_record.h"
#include "common/process_objects.h"

// One captured cookie as the browser stores it: HttpOnly and Secure as
// announced, and a session cookie unless the announced expiry lies ahead.
QNetworkCookie ToNetworkCookie(const CookieRecord& record);

// Copies every record into the browser's store for the address. A browser
// created afterwards sends them with its first request. Secure cookies are not
// offered to a plain-http address, which the browser would refuse anyway.
void InjectCookies(const std::string& address, CookieRecords records);

class CCookieVisitor {
public:
    CCookieVisitor() = default;
    explicit CCookieVisitor(int kind) : kind_(kind) {}

    // One cookie of a visit, `count` from 0 of `total`; reports the collected
    // pairs to the delegate on the last one. Returns true to go on.
    bool Visit(const QNetworkCookie& cookie, int count, int total, bool& deleteCookie);

    CCookieVisitorDelegate* delegate = nullptr;

private:
    CookieNameValueMap cookies_;
    int kind_ = 0;
};

// Visits the cookies the browser holds for an address, HttpOnly ones when
// asked. A page's cookies reach the store a little after its load starts, so
// when the course cookies ("courseId", "classId") are not both there yet the
// visit waits for them, at most `maxWaitMs`. Without any matching cookie the
// visitor is never called. The visit runs on the GUI thread; false when there
// is no browser environment.
bool VisitUrlCookies(const std::string& url, bool includeHttpOnly,
                     std::shared_ptr<CCookieVisitor> visitor, int maxWaitMs = 3000);
