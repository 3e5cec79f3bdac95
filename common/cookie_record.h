// One cookie as a web server announced it in a Set-Cookie header.
#pragma once

#include <string>
#include <vector>

struct CookieRecord {
    int hasExpires = 0;
    int httpOnly = 0;
    int secure = 0;
    std::string name;
    std::string value;
    std::string domain;
    std::string path;
    std::string maxAge;
    std::string size;
    std::string expires;
    std::string sameSite;

    bool operator==(const CookieRecord&) const = default;
};

using CookieRecords = std::vector<CookieRecord>;

// Appends exactly one record for one Set-Cookie header value. The first
// name=value pair is the cookie; later attributes that are not known are
// ignored, so "sid=x; Priority=High" keeps sid. Always returns 0.
int ParseSetCookie(const char* headerValue, CookieRecords& list);
