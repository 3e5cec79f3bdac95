// CUpdateCheck: the main program's check for a newer version at start. It
// reads its own version from the version note, asks the apps server for the
// apk-info answer, compares, remembers a declined version in
// "UpdateSetting.ini", and then asks the teacher, downloads the installer
// package on a worker, opens an information page or closes the program.
// The tray reads the reminder switch, the forced flag and the progress text.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/apk_info.h"
#include "common/update_ui.h"
#include "platform/sys/package_signature.h"

// The texts the teacher sees.
inline constexpr const wchar_t* kUpdateCaptionSuffix = L"更新";
inline constexpr const wchar_t* kUpdateForcedTooOld = L"当前版本过低，请升级到最新版客户端！";
inline constexpr const wchar_t* kUpdateAskNow = L"发现新版本， 是否现在更新？";
inline constexpr const wchar_t* kUpdateForcedDownloaded = L"已下载最新版本，请升级到最新版客户端！";
inline constexpr const wchar_t* kUpdateAskInstall = L"下载完成， 是否现在安装？";
inline constexpr const wchar_t* kUpdateSizeUnknown = L"获取更新包大小失败";
inline constexpr const wchar_t* kUpdatePackageRejected =
    L"更新包未通过签名校验，已删除。请稍后重新检查更新。";
inline constexpr const wchar_t* kUpdateInstallerCannotStart =
    L"安装程序无法启动，更新包已保留。请稍后重试。";
// The package is sound, but the verified copy could not be made.
inline constexpr const wchar_t* kUpdateNoRoom = L"磁盘空间不足，无法安装更新。";
inline constexpr const wchar_t* kUpdatePackageUnreadable =
    L"读写更新包失败，无法安装更新。更新包已保留，请稍后重试。";

// The apk-info query's path and query on the apps server ([Servers] Apps).
inline constexpr const char* kApkInfoPath = "/apis/apk/apkInfos.jspx?apkid=tarnwickhallZip";
// The user agent of the query and of the package download.
inline constexpr const char* kUpdateUserAgent = "TarnWickStudy";

// [Info] ServerVersion and whether the teacher declined it.
struct StoredServerVersion {
    std::wstring version;
    bool declined = false;
};

class CUpdateCheck {
public:
    static CUpdateCheck& GetInstance();

    // Builds a checker on `programFolder` (ending in '/') with the given
    // version texts; GetInstance uses the program folder and the version note.
    CUpdateCheck(std::string programFolder, std::wstring productName, std::wstring fileVersion);
    ~CUpdateCheck();
    CUpdateCheck(const CUpdateCheck&) = delete;
    CUpdateCheck& operator=(const CUpdateCheck&) = delete;

    // The user interface of the boxes, the page and the close. Set before
    // CheckUpdate; held until the checker goes.
    void SetUi(std::shared_ptr<IUpdateUi> ui);

    // The whole check, once per start, on a worker of the main dialog (its
    // boxes go through the user interface, which shows them on the UI thread);
    // `owner` is the main dialog. 1 when a package download was started, else 0.
    int CheckUpdate(UpdateOwnerWindow owner);
    // 1 when the server's version is newer, 0 equal, -1 older, -2 when either
    // version text is empty.
    int QueryApkInfo(ApkInfo& info);
    static int CompareVersions(const std::wstring& server, const std::wstring& installed);

    bool IsUpdateReminderOff() const;
    // Negative: toggles; 0 and 1 as they are; 2 and more store 1.
    void SetUpdateReminderOff(int value);
    static int ReadServerVersion(const std::string& settingsPath, StoredServerVersion& stored);
    void WriteUpdateSettings(const std::wstring& version, int type);
    int IsForcedUpdate() const;
    std::wstring GetDownloadProgressText() const;
    // "http://" or "https://" (any case) only; anything else is not opened.
    bool OpenWithExplorer(const std::wstring& address);

    // Starts the download worker (at most once per checker). Without a signer
    // key no package could ever start: then nothing is fetched, and the box
    // names the missing setting. True when the worker was started.
    bool StartUpdateDownload();
    // The last question and the start of a verified package; worker thread.
    void PromptInstall();
    // Stops a running download, answers open boxes with Cancel and waits for
    // the worker. The main dialog calls it before the UI goes; idempotent.
    void Shutdown();

    const std::wstring& GetProductName() const { return productName_; }
    const std::wstring& GetFileVersion() const { return fileVersion_; }
    const std::string& settingsPath() const { return settingsPath_; }
    const std::string& updateFolder() const { return updateFolder_; }
    // "<update folder><name>.<fileSuffix>"; empty when that is no plain file
    // name the folder can hold.
    std::string PackagePath() const;
    const ApkInfo& apkInfo() const { return apkInfo_; }
    int64_t bytesDownloaded() const { return bytesDownloaded_.load(); }
    int64_t expectedSize() const { return expectedSize_.load(); }
    // Waits for a started worker to end (tests).
    void WaitForDownload();

private:
    void DownloadThreadProc();
    std::wstring Caption() const;
    // Tells why a downloaded package does not start; only a package whose
    // signature is wrong is deleted.
    void ReportRefusedPackage(const std::string& path, bd::sys::SignatureStatus status, int error);
    // One box of the check; false (Cancel) without a user interface.
    bool Ask(const std::wstring& text, bool okCancel);

    std::string settingsPath_;
    std::string updateFolder_;
    std::thread downloadWorker_;
    std::atomic<bool> stop_{false};
    ApkInfo apkInfo_;
    std::atomic<int64_t> bytesDownloaded_{0};
    std::atomic<int64_t> expectedSize_{0};
    std::atomic<bool> workerStarted_{false};
    // The tray reads the forced flag while the check may still be running.
    std::atomic<int> forcedUpdate_{0};
    bool shutDown_ = false;  // under shutdownLock_
    std::wstring productName_;
    std::wstring fileVersion_;
    UpdateOwnerWindow owner_ = 0;
    std::shared_ptr<IUpdateUi> ui_;
    std::mutex shutdownLock_;
};
