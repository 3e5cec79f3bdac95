// The updater's settings, from Service.ini in its folder: the shared ones
// (apps server, CA file, signer keys) and its own [Updater] section.
#pragma once

#include <string>

#include "common/package_download.h"

namespace bd::updater {

struct UpdaterSettings {
    std::string appsServer;  // [Servers] Apps: host of the default version-query URL
    std::string caFile;      // [Client] CaFile: extra CA bundle for https (empty: system store)
    std::string signerKeys;  // [Update] SignerKeys: publisher keys a package must be signed with
    int downloadStallTimeoutMs = kPackageStallTimeoutMs;  // [Update] StallTimeoutMs: silence fails

    // [Updater]
    std::string packageSuffix = ".run";          // PackageSuffix: appended to the package name
    std::string mainExecutable = "Brightdesk";   // MainExecutable: the main program's file
    std::string mainWindowTitle = "Brightdesk";  // MainWindowTitle: names its close socket
    int queryConnectTimeoutMs = 20000;           // QueryConnectTimeoutMs
    int queryTimeoutMs = 60000;                  // QueryTimeoutMs: the whole version query
    int closeWaitMs = 10000;                     // CloseWaitMs: answer to the close request
    int exitWaitMs = 5000;                       // ExitWaitMs: main processes gone afterwards
    int downloadConnectTimeoutMs = 20000;        // DownloadConnectTimeoutMs
    int downloadConnectRetries = 3;              // DownloadConnectRetries
    int downloadRetryDelayMs = 1000;             // DownloadRetryDelayMs
};

// Reads "<folder>Service.ini"; missing keys keep their defaults.
UpdaterSettings LoadUpdaterSettings(const std::string& folder);

}  // namespace bd::updater
