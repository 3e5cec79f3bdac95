#include "common/update_check.h"

#include <cwchar>

#include "common/service_settings.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/private_profile.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/version_note.h"

namespace {

constexpr size_t kMaxServerVersion = 259;

// The runtime's wide text-to-integer conversion: leading blanks, a sign and
// digits; anything else gives 0, and out-of-range values are clamped.
int WideToInt(const std::wstring& text) {
    const long value = std::wcstol(text.c_str(), nullptr, 10);
    if (value > 2147483647L) {
        return 2147483647;
    }
    if (value < -2147483647L - 1) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

// The next part up to '.', removed with the '.'; without a '.', the whole rest
// is the part and stays.
std::wstring NextPart(std::wstring& rest) {
    const size_t dot = rest.find(L'.');
    if (dot == std::wstring::npos) {
        return rest;
    }
    std::wstring part = rest.substr(0, dot);
    rest.erase(0, dot + 1);
    return part;
}

bool IsWebAddress(const std::wstring& text) {
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        const size_t n = std::wcslen(scheme);
        if (text.size() > n && wcsncasecmp(text.c_str(), scheme, n) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

CUpdateCheck& CUpdateCheck::GetInstance() {
    static const bd::sys::VersionNote note =
        bd::sys::ReadVersionNote(bd::sys::ExecutablePath()).value_or(bd::sys::VersionNote{});
    static CUpdateCheck check(bd::sys::ProgramFolder(), Utf8ToWide(note.productName),
                              Utf8ToWide(note.fileVersion));
    return check;
}

CUpdateCheck::CUpdateCheck(std::string programFolder, std::wstring productName,
                           std::wstring fileVersion)
    : settingsPath_(programFolder + "UpdateSetting.ini"),
      updateFolder_(programFolder + "Update/"),
      productName_(std::move(productName)),
      fileVersion_(std::move(fileVersion)) {}

CUpdateCheck::~CUpdateCheck() {
    Shutdown();
}

void CUpdateCheck::SetUi(std::shared_ptr<IUpdateUi> ui) {
    ui_ = std::move(ui);
}

std::wstring CUpdateCheck::Caption() const {
    return productName_ + kUpdateCaptionSuffix;
}

bool CUpdateCheck::Ask(const std::wstring& text, bool okCancel) {
    // Without a user interface nobody can agree.
    return ui_ != nullptr && ui_->ShowMessageBox(owner_, text, Caption(), okCancel);
}

int CUpdateCheck::CheckUpdate(UpdateOwnerWindow owner) {
    owner_ = owner;
    const int newer = QueryApkInfo(apkInfo_);
    forcedUpdate_.store(apkInfo_.isForcedUpdate);
    if (newer != 1) {
        return 0;
    }
    if (apkInfo_.isForcedUpdate != 0) {
        WriteUpdateSettings(apkInfo_.version, 0);
        if (apkInfo_.isForcedTooltip == 0) {
            return StartUpdateDownload() ? 1 : 0;
        }
        Ask(kUpdateForcedTooOld, false);
        OpenWithExplorer(apkInfo_.tooltipUrl);
        if (ui_) {
            ui_->PostClose(owner_);
        }
        return 0;
    }
    StoredServerVersion stored;
    ReadServerVersion(settingsPath_, stored);
    if (stored.declined && stored.version == apkInfo_.version) {
        return 0;
    }
    int result = 0;
    int type = 1;
    if (Ask(kUpdateAskNow, true)) {
        type = 0;
        if (apkInfo_.isForcedTooltip == 0) {
            result = StartUpdateDownload() ? 1 : 0;
        } else {
            OpenWithExplorer(apkInfo_.tooltipUrl);
        }
    }
    WriteUpdateSettings(apkInfo_.version, type);
    return result;
}

int CUpdateCheck::QueryApkInfo(ApkInfo& info) {
    const auto settings = CurrentServiceSettings();
    if (settings->appsServer.empty()) {
        bd::sys::DebugOutput(WideToUtf8(MissingSettingText("Servers", "Apps")) + "\r\n");
    } else {
        std::wstring error;
        CUpdateHttpClient::GetInstance().RequestApkInfo(settings->appsServer + kApkInfoPath, info,
                                                        error);
    }
    if (info.version.empty() || fileVersion_.empty()) {
        bd::sys::DebugOutput("init error!\r\n");
        return -2;
    }
    return CompareVersions(info.version, fileVersion_);
}

int CUpdateCheck::CompareVersions(const std::wstring& server, const std::wstring& installed) {
    if (installed.empty()) {
        return 1;
    }
    std::wstring s = server;
    std::wstring i = installed;
    for (int step = 0; step < 4; ++step) {
        const int a = WideToInt(NextPart(s));
        const int b = WideToInt(NextPart(i));
        if (a != b) {
            return a > b ? 1 : -1;
        }
    }
    return 0;
}

bool CUpdateCheck::IsUpdateReminderOff() const {
    return bd::sys::GetPrivateProfileInt("Setting", "Type", 0, settingsPath_) > 0;
}

void CUpdateCheck::SetUpdateReminderOff(int value) {
    int type = value;
    if (value < 0) {
        type = IsUpdateReminderOff() ? 0 : 1;
    } else if (value >= 2) {
        type = 1;
    }
    bd::sys::WritePrivateProfileString("Setting", "Type", std::to_string(type), settingsPath_);
}

int CUpdateCheck::ReadServerVersion(const std::string& settingsPath, StoredServerVersion& stored) {
    std::wstring version =
        Utf8ToWide(bd::sys::GetPrivateProfileString("Info", "ServerVersion", "", settingsPath));
    if (version.size() > kMaxServerVersion) {
        version.resize(kMaxServerVersion);
    }
    stored.version = std::move(version);
    stored.declined = bd::sys::GetPrivateProfileInt("Setting", "Type", 0, settingsPath) > 0;
    return 0;
}

void CUpdateCheck::WriteUpdateSettings(const std::wstring& version, int type) {
    // One replacement of the file: a version without its Type would read as a
    // decline the teacher never made. A version that would not stay one line
    // is refused by the writer.
    const std::string versionText = WideToUtf8(version);
    const std::string typeText = std::to_string(type);
    if (!bd::sys::WritePrivateProfileStrings(
            {{"Info", "ServerVersion", versionText}, {"Setting", "Type", typeText}},
            settingsPath_)) {
        bd::sys::DebugOutput("WriteUpdateSettings() | UpdateSetting.ini not written\r\n");
    }
}

int CUpdateCheck::IsForcedUpdate() const {
    return forcedUpdate_.load();
}

std::wstring CUpdateCheck::GetDownloadProgressText() const {
    if (!workerStarted_.load()) {
        return {};
    }
    const int64_t expected = expectedSize_.load();
    if (expected == 0) {
        return kUpdateSizeUnknown;
    }
    wchar_t percent[64];
    std::swprintf(
        percent, 64, L"%.2f%%",
        static_cast<double>(bytesDownloaded_.load()) / static_cast<double>(expected) * 100.0);
    return productName_ + L"更新包下载进度 " + percent;
}

bool CUpdateCheck::OpenWithExplorer(const std::wstring& address) {
    if (!IsWebAddress(address) || ui_ == nullptr) {
        return false;
    }
    ui_->OpenWebPage(WideToUtf8(address));
    return true;
}

void CUpdateCheck::Shutdown() {
    std::lock_guard lock(shutdownLock_);
    shutDown_ = true;
    stop_.exchange(true);
    if (ui_) {
        ui_->Shutdown();
    }
    if (downloadWorker_.joinable()) {
        downloadWorker_.join();
    }
}

void CUpdateCheck::WaitForDownload() {
    std::lock_guard lock(shutdownLock_);
    if (downloadWorker_.joinable()) {
        downloadWorker_.join();
    }
}
