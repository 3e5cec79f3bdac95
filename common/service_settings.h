// Every value the system calls a setting, read from "Service.ini" beside the
// executable. Documented defaults are built in; values the service leaves to
// each installation (addresses, token, salt, keys) are not, and an operation
// that needs a missing one fails with MissingSettingText.
#pragma once

#include <memory>
#include <string>

#include "common/package_download.h"

struct ServiceSettings {
    // [Servers]: base addresses, a scheme and a host without a trailing slash.
    std::string qrLoginServer;        // QrLogin
    std::string passwordLoginServer;  // PasswordLogin
    std::string mainServer;           // Main
    std::string activityServer1;      // Activity1
    std::string activityServer2;      // Activity2
    std::string courseServer;         // Course
    std::string serviceDomain;        // ServiceDomain, with its leading dot
    std::string appsServer;           // Apps
    std::string crashServer;          // Crash

    // [Client]
    int clientId = 1000161;                                                      // ClientId
    std::string appToken;                                                        // AppToken
    std::string digestSalt;                                                      // DigestSalt
    std::string shortUserAgent = "user-agent:tarnwick_kestrelroom_v1.0.0.9126";  // ShortUserAgent
    std::string longUserAgentFormat =                                            // LongUserAgent
        "user-agent:tarnwickKestrelroom/TarnWickStudy_%d_1.0_windows_pc_201809130000_1 "
        "Mozilla/5.0 (Windows NT 6.1; Win64; x64)_";
    std::string caFile;  // CaFile: extra CA bundle for TLS (empty: the system store)

    // [LoginStore]: keys of the remembered-login file, shared with its writer.
    std::string loginStoreKey1;                // Key1
    std::string loginStoreKey2;                // Key2
    std::string loginStoreCodePage = "UTF-8";  // CodePage of the writer's texts

    // [Autostart]
    std::string autostartFileName = "brightdesk.desktop";  // FileName

    // [ClassLink]: the command link to the class's devices.
    int devicePort = 7003;          // DevicePort
    int deviceTimeLimitMs = 10000;  // TimeLimitMs: common limit of one send pass
    // WebDataFolder: holds the local web server's "nginx/www"; the system's
    // application-data folder, as the web server is installed there (empty: none).
    std::string webDataFolder = "/var/lib";

    // [Update]: publisher keys an installer package must be signed with, base64
    // (or hex) of raw Ed25519 public keys separated by blanks or commas. Shared
    // by both programs; no key means that no package ever starts.
    std::string signerKeys;  // SignerKeys
    // How long a connected package download may go without a byte, in ms.
    int packageStallTimeoutMs = kPackageStallTimeoutMs;  // StallTimeoutMs

    // [Crash]: addresses the crash reports carry (reports go to [Servers] Crash).
    std::string crashMailTo;         // MailTo
    std::string crashPrivacyPolicy;  // PrivacyPolicy

    // The long user agent: the client id in place of "%d", then the token.
    std::string LongUserAgent() const;
};

// Reads one Service.ini; missing keys keep their defaults.
ServiceSettings LoadServiceSettings(const std::string& iniPath);

// The process's settings, loaded from "<program folder>Service.ini" on first use.
std::shared_ptr<const ServiceSettings> CurrentServiceSettings();
// Replaces the process's settings (tests, tools).
void SetServiceSettings(ServiceSettings settings);

// "Service.ini 缺少设置 [section] key", the user-facing text of a missing setting.
std::wstring MissingSettingText(const char* section, const char* key);
