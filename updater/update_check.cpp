#include "updater/update_check.h"

#include <sys/stat.h>

#include <filesystem>

#include "common/service_settings.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/version_note.h"
#include "updater/diagnostics.h"
#include "updater/http_get.h"
#include "updater/ini_file.h"
#include "updater/version_compare.h"

namespace bd::updater {
namespace {

constexpr char16_t kConfig[] = u"Config";
constexpr char16_t kUrl[] = u"Url";

bool HasKey(const CIniFile& doc, const std::u16string& section, const std::u16string& key) {
    static const std::u16string kMissing(1, u'\0');
    return doc.GetString(section, key, kMissing) != kMissing;
}

std::string MissingAppsServerText() {
    return WideToUtf8(MissingSettingText("Servers", "Apps"));
}

bool IsEmptyFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) != 0 || st.st_size == 0;
}

}  // namespace

std::string GetAppDirectory() {
    return bd::sys::ProgramFolder();
}

std::string DefaultConfigUrl(const UpdaterSettings& settings) {
    if (settings.appsServer.empty()) {
        return {};
    }
    return settings.appsServer + "/apis/apk/apkInfos.jspx?apkid=tarnwickhall";
}

bool IsManualMode(const std::u16string& commandLine) {
    return commandLine == kManualCommand;
}

std::u16string JoinCommandLine(int argc, char** argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            joined.push_back(' ');
        }
        joined += argv[i];
    }
    return Utf8ToUtf16(joined);
}

int ReadUpdateConfig(UpdateJob& job, const UpdaterSettings& settings) {
    const std::string path = job.appDir + "Update.ini";
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    CIniFile doc(path);
    const bool loaded = doc.Load();
    std::u16string url = doc.GetString(kConfig, kUrl, u"");
    if (!HasKey(doc, kConfig, kUrl)) {
        const std::u16string fallback = Utf8ToUtf16(DefaultConfigUrl(settings));
        // Written back only when the document holds the whole file, so that
        // nothing after an unreadable line is lost; a Url that was read is
        // never replaced.
        if (!fallback.empty() && ((loaded && doc.loadedWhole()) || IsEmptyFile(path))) {
            doc.SetValue(kConfig, kUrl, fallback);
            doc.Save();
        } else if (fallback.empty()) {
            UpdaterDebug("ReadUpdateConfig() | %s\r\n", MissingAppsServerText().c_str());
            if (!existed) {
                std::filesystem::remove(path, ec);  // the load's probe made it, empty
            }
        }
        url = fallback;
    }
    job.configUrl = Utf16ToUtf8(url);
    if (job.configUrl.empty()) {
        return -1;
    }
    CIniFile fileIni(FileIniPath(job));
    if (fileIni.Load()) {
        job.refusalFlag = fileIni.GetInt(u"UpdateInfo", u"Flag");
    }
    return 0;
}

int QueryApkInfo(const UpdateJob& job, const UpdaterSettings& settings, ApkInfo& info) {
    HttpGetOptions options;
    options.connectTimeoutMs = settings.queryConnectTimeoutMs;
    options.totalTimeoutMs = settings.queryTimeoutMs;
    options.caFile = settings.caFile;
    std::string body;
    if (HttpGet(body, false, nullptr, job.configUrl, "", options) != 0) {
        return -1;
    }
    return ParseApkInfo(body, info);
}

std::u16string GetMainExeVersion(const UpdateJob& job, const UpdaterSettings& settings) {
    auto note = bd::sys::ReadVersionNote(job.appDir + settings.mainExecutable);
    if (!note || !note->productVersion) {
        return {};
    }
    return Utf8ToUtf16(bd::sys::FormatVersion(*note->productVersion));
}

void ClearDownloadFolder(const UpdateJob& job) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(UpdateFolder(job), ec)) {
        std::error_code entryError;
        // Links go as links (a link to a folder too); folders stay.
        if (entry.is_symlink(entryError) || !entry.is_directory(entryError)) {
            std::filesystem::remove(entry.path(), entryError);
        }
    }
}

int RunUpdateCheck(UpdateJob& job, const UpdaterSettings& settings, IAsk& ask,
                   const std::u16string& commandLine) {
    job.commandLine = commandLine;
    job.appDir = GetAppDirectory();
    const bool manual = IsManualMode(commandLine);

    ReadUpdateConfig(job, settings);
    ApkInfo info;
    const int queried = QueryApkInfo(job, settings, info);

    job.downloadUrl = Utf16ToUtf8(info.downloadurl);
    job.serverVersion = info.version;
    job.isForcedUpdate = info.isForcedUpdate;
    job.fileName = info.name + Utf8ToUtf16(settings.packageSuffix);
    job.message = info.message;

    job.localVersion = GetMainExeVersion(job, settings);
    if (job.localVersion.empty()) {
        UpdaterDebug("init error!\r\n");
        return kVersionUnreadable;
    }
    // A failed query is a failure, not a server at 0.0.0.0: nothing is
    // compared, and the partial download stays for the next try.
    if (queried != 0 || job.serverVersion.empty()) {
        if (manual) {
            // No address to ask is no network failure: the setting is named.
            const bool noAddress = job.configUrl.empty() && settings.appsServer.empty();
            ask.Inform(noAddress ? Utf8ToUtf16(MissingAppsServerText()) : kCheckFailed);
        }
        return kNothingToDo;
    }
    switch (CompareVersions(job.serverVersion, job.localVersion)) {
        case 1:
            if (manual && !ask.AskYesNo(kAskNewVersion)) {
                return kNothingToDo;
            }
            return kNewerVersion;
        case 0:
            if (manual) {
                ask.Inform(kUpToDate);
            }
            ClearDownloadFolder(job);
            return kNothingToDo;
        default:
            if (manual) {
                ask.Inform(kLocalIsNewer);
            }
            ClearDownloadFolder(job);
            return kInstalledIsNewer;
    }
}

}  // namespace bd::updater
