// The client's settings with every server pointed at one local classroom
// service, and the token and salt the service's defaults expect.
#pragma once

#include <string>

#include "common/service_settings.h"

namespace bdtest {

inline constexpr const char* kTestAppToken = "123456789012345678";
inline constexpr const char* kTestDigestSalt = "Kx7pQ2mZ";

inline ServiceSettings SettingsFor(const std::string& baseUrl) {
    ServiceSettings s;
    s.qrLoginServer = baseUrl;
    s.passwordLoginServer = baseUrl;
    s.mainServer = baseUrl;
    s.activityServer1 = baseUrl;
    s.activityServer2 = baseUrl;
    s.courseServer = baseUrl;
    s.appToken = kTestAppToken;
    s.digestSalt = kTestDigestSalt;
    return s;
}

}  // namespace bdtest
