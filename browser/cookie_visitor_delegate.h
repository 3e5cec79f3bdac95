// Who hears the cookies a visit of the browser's store found (the main
// dialog): the course page's ones, or the ones that complete the global map.
#pragma once

#include "common/process_objects.h"

class CCookieVisitorDelegate {
public:
    virtual ~CCookieVisitorDelegate() = default;
    virtual void OnCookiesForDialog(CookieNameValueMap cookies) { (void)cookies; }
    virtual void OnCookiesForGlobal(CookieNameValueMap cookies) { (void)cookies; }
};
