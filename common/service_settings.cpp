#include "common/service_settings.h"

#include <atomic>
#include <mutex>

#include "common/string_utils.h"
#include "platform/sys/private_profile.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"

namespace {

std::mutex g_settingsMutex;
std::shared_ptr<const ServiceSettings> g_settings;

void Read(std::string& field, const char* section, const char* key, const std::string& path) {
    field = bd::sys::GetPrivateProfileString(section, key, field, path);
}

}  // namespace

std::string ServiceSettings::LongUserAgent() const {
    std::string text = longUserAgentFormat;
    ReplaceAll(text, "%d", std::to_string(clientId));
    return text + appToken;
}

ServiceSettings LoadServiceSettings(const std::string& iniPath) {
    ServiceSettings s;
    Read(s.qrLoginServer, "Servers", "QrLogin", iniPath);
    Read(s.passwordLoginServer, "Servers", "PasswordLogin", iniPath);
    Read(s.mainServer, "Servers", "Main", iniPath);
    Read(s.activityServer1, "Servers", "Activity1", iniPath);
    Read(s.activityServer2, "Servers", "Activity2", iniPath);
    Read(s.courseServer, "Servers", "Course", iniPath);
    Read(s.serviceDomain, "Servers", "ServiceDomain", iniPath);
    Read(s.appsServer, "Servers", "Apps", iniPath);
    Read(s.crashServer, "Servers", "Crash", iniPath);
    s.clientId = bd::sys::GetPrivateProfileInt("Client", "ClientId", s.clientId, iniPath);
    Read(s.appToken, "Client", "AppToken", iniPath);
    Read(s.digestSalt, "Client", "DigestSalt", iniPath);
    Read(s.shortUserAgent, "Client", "ShortUserAgent", iniPath);
    Read(s.longUserAgentFormat, "Client", "LongUserAgent", iniPath);
    Read(s.caFile, "Client", "CaFile", iniPath);
    Read(s.loginStoreKey1, "LoginStore", "Key1", iniPath);
    Read(s.loginStoreKey2, "LoginStore", "Key2", iniPath);
    Read(s.loginStoreCodePage, "LoginStore", "CodePage", iniPath);
    Read(s.autostartFileName, "Autostart", "FileName", iniPath);
    s.devicePort = bd::sys::GetPrivateProfileInt("ClassLink", "DevicePort", s.devicePort, iniPath);
    s.deviceTimeLimitMs =
        bd::sys::GetPrivateProfileInt("ClassLink", "TimeLimitMs", s.deviceTimeLimitMs, iniPath);
    Read(s.webDataFolder, "ClassLink", "WebDataFolder", iniPath);
    Read(s.signerKeys, "Update", "SignerKeys", iniPath);
    s.packageStallTimeoutMs =
        bd::sys::GetPrivateProfileInt("Update", "StallTimeoutMs", s.packageStallTimeoutMs, iniPath);
    Read(s.crashMailTo, "Crash", "MailTo", iniPath);
    Read(s.crashPrivacyPolicy, "Crash", "PrivacyPolicy", iniPath);
    for (std::string* server :
         {&s.qrLoginServer, &s.passwordLoginServer, &s.mainServer, &s.activityServer1,
          &s.activityServer2, &s.courseServer, &s.appsServer, &s.crashServer}) {
        while (!server->empty() && server->back() == '/') {
            server->pop_back();
        }
    }
    return s;
}

std::shared_ptr<const ServiceSettings> CurrentServiceSettings() {
    std::lock_guard lock(g_settingsMutex);
    if (!g_settings) {
        g_settings = std::make_shared<const ServiceSettings>(
            LoadServiceSettings(bd::sys::ProgramFolder() + "Service.ini"));
    }
    return g_settings;
}

void SetServiceSettings(ServiceSettings settings) {
    std::lock_guard lock(g_settingsMutex);
    g_settings = std::make_shared<const ServiceSettings>(std::move(settings));
}

std::wstring MissingSettingText(const char* section, const char* key) {
    return L"Service.ini 缺少设置 [" + Utf8ToWide(section) + L"] " + Utf8ToWide(key);
}
