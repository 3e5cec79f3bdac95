#include "updater/updater_settings.h"

#include "common/service_settings.h"
#include "platform/sys/private_profile.h"

namespace bd::updater {
namespace {

void ReadInt(int& field, const char* key, const std::string& path) {
    field = bd::sys::GetPrivateProfileInt("Updater", key, field, path);
}

void ReadText(std::string& field, const char* key, const std::string& path) {
    field = bd::sys::GetPrivateProfileString("Updater", key, field, path);
}

}  // namespace

UpdaterSettings LoadUpdaterSettings(const std::string& folder) {
    const std::string path = folder + "Service.ini";
    const ServiceSettings shared = LoadServiceSettings(path);
    UpdaterSettings s;
    s.appsServer = shared.appsServer;
    s.caFile = shared.caFile;
    s.signerKeys = shared.signerKeys;
    s.downloadStallTimeoutMs = shared.packageStallTimeoutMs;
    ReadText(s.packageSuffix, "PackageSuffix", path);
    ReadText(s.mainExecutable, "MainExecutable", path);
    ReadText(s.mainWindowTitle, "MainWindowTitle", path);
    ReadInt(s.queryConnectTimeoutMs, "QueryConnectTimeoutMs", path);
    ReadInt(s.queryTimeoutMs, "QueryTimeoutMs", path);
    ReadInt(s.closeWaitMs, "CloseWaitMs", path);
    ReadInt(s.exitWaitMs, "ExitWaitMs", path);
    ReadInt(s.downloadConnectTimeoutMs, "DownloadConnectTimeoutMs", path);
    ReadInt(s.downloadConnectRetries, "DownloadConnectRetries", path);
    ReadInt(s.downloadRetryDelayMs, "DownloadRetryDelayMs", path);
    return s;
}

}  // namespace bd::updater
