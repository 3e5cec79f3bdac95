#include "updater/download_worker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "common/package_download.h"
#include "common/plain_file_name.h"
#include "common/service_settings.h"
#include "platform/sys/close_request.h"
#include "platform/sys/installer_start.h"
#include "platform/sys/package_signature.h"
#include "platform/sys/process_list.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/unique_fd.h"
#include "platform/sys/write_all.h"
#include "updater/curl_global.h"
#include "updater/diagnostics.h"
#include "updater/ini_file.h"

namespace bd::updater {
namespace {

using namespace std::chrono_literals;

constexpr char16_t kUpdateInfo[] = u"UpdateInfo";
constexpr char16_t kType[] = u"Type";
constexpr char16_t kVersion[] = u"Version";
constexpr char16_t kFlag[] = u"Flag";
constexpr auto kTerminateGrace = 2000ms;

bool Cancelled(const WorkerContext& ctx) {
    return ctx.job.cancelEvent.load();
}

void RecordRefusal(const UpdateJob& job) {
    CIniFile doc(FileIniPath(job));
    doc.Load();
    doc.SetInt(kUpdateInfo, kFlag, 1);
    doc.Save();
}

void RecordDownload(CIniFile& doc, const UpdateJob& job) {
    doc.SetInt(kUpdateInfo, kType, job.isForcedUpdate);
    doc.SetValue(kUpdateInfo, kVersion, job.serverVersion);
    doc.Save();
}

std::u16string MissingSignerKeysText() {
    return Utf8ToUtf16(WideToUtf8(MissingSettingText("Update", "SignerKeys")));
}

std::string UserAgent() {
    return std::filesystem::path(bd::sys::ExecutablePath()).filename().string();
}

// Writes the package as the answer arrives; decides at the answer's headers
// whether it resumes the partial file or starts afresh.
class PackageWriter : public IDownloadSink {
public:
    PackageWriter(WorkerContext& ctx, int64_t rangeFrom) : ctx_(ctx), rangeFrom_(rangeFrom) {}

    bool Begin(const DownloadResponse& response) override {
        UpdateJob& job = ctx_.job;
        if (rangeFrom_ >= 0 && response.status == 416) {
            startAfresh_ = true;  // the server's file is shorter than ours
            return false;
        }
        if (response.status != 200 && response.status != 206) {
            UpdaterDebug("DownloadThread() | status %ld\r\n", response.status);
            return false;
        }
        if (response.status == 206 && response.contentRangeStart != rangeFrom_) {
            startAfresh_ = true;  // not the part we asked for
            return false;
        }
        job.contentLength = Utf8ToUtf16(response.contentLength.value_or(""));

        CIniFile doc(FileIniPath(job));  // a fresh reading: comments stay single
        doc.Load();
        const std::u16string recorded = doc.GetString(kUpdateInfo, kVersion, u"");
        const bool resume =
            job.bytesDone > 0 && recorded == job.serverVersion && response.status == 206;
        if (response.status == 206 && !resume) {
            startAfresh_ = true;  // a part that cannot go onto this file
            return false;
        }
        if (resume) {
            file_.Reset(open(job.localPath.c_str(), O_WRONLY | O_CLOEXEC));
            if (file_.get() < 0 || lseek(file_.get(), job.bytesDone - 1, SEEK_SET) < 0) {
                return false;
            }
        } else {
            file_.Reset(
                open(job.localPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            if (file_.get() < 0) {
                return false;
            }
            job.bytesDone = 0;
            RecordDownload(doc, job);
        }
        ctx_.window.DownloadBegin(job.contentLength, job.localPath);
        return true;
    }

    bool Write(const char* data, size_t size) override {
        ctx_.job.bytesDone += static_cast<int64_t>(size);
        return bd::sys::WriteAll(file_.get(), data, size);
    }

    bool startAfresh() const { return startAfresh_; }
    void CloseFile() { file_.Reset(); }

private:
    WorkerContext& ctx_;
    int64_t rangeFrom_;
    bool startAfresh_ = false;
    bd::sys::UniqueFd file_;
};

// Tells why a downloaded package does not start. Only a package whose
// signature is wrong is dropped, so that the next run downloads it afresh
// instead of resuming into the same failure; a sound one stays, and file.ini
// with it, for the next run to offer again.
void ReportRefusedPackage(WorkerContext& ctx, bd::sys::SignatureStatus status, int error) {
    UpdaterDebug("InstallPrompt() | package not verified (%d): %s\r\n", static_cast<int>(status),
                 error != 0 ? std::strerror(error) : "-");
    switch (status) {
        case bd::sys::SignatureStatus::NoRoom:
            ctx.ask.Inform(kNoRoom);
            return;
        case bd::sys::SignatureStatus::IoError:
            ctx.ask.Inform(kPackageUnreadable);
            return;
        case bd::sys::SignatureStatus::NoKey:
            ctx.ask.Inform(MissingSignerKeysText());
            return;
        default:
            break;
    }
    std::error_code ec;
    std::filesystem::remove(ctx.job.localPath, ec);
    CIniFile doc(FileIniPath(ctx.job));
    doc.Load();
    doc.SetValue(kUpdateInfo, kVersion, u"");
    doc.Save();
    ctx.ask.Inform(kPackageRejected);
}

}  // namespace

bool IsPlainFileName(const std::u16string& name) {
    return IsStorableFileName(Utf8ToWide(Utf16ToUtf8(name)));
}

int TerminateProcessesByName(const std::string& name, const std::string& folder) {
    return bd::sys::EndProcesses({name, folder}, kTerminateGrace);
}

bool IsRecordedVersionCurrent(const UpdateJob& job) {
    CIniFile doc(FileIniPath(job));
    return doc.Load() && doc.GetString(kUpdateInfo, kVersion, u"") == job.serverVersion;
}

void FinishUpdateRun(WorkerContext& ctx) {
    ctx.window.FinishUpdateRun();
}

bool AskUpdate(WorkerContext& ctx) {
    const bool accepted = ctx.job.isForcedUpdate != 0
                              ? ctx.ask.AskOkCancel(kAskForcedUpdate, kUpgradeButton)
                              : ctx.ask.AskYesNo(kAskUpdateNow);
    if (Cancelled(ctx)) {
        return true;  // the window is closing: no answer to record
    }
    if (!accepted) {
        RecordRefusal(ctx.job);
        FinishUpdateRun(ctx);
        return true;
    }
    return false;
}

void InstallPrompt(WorkerContext& ctx) {
    UpdateJob& job = ctx.job;
    const bool install = ctx.ask.AskYesNo(kAskInstallNow);
    if (Cancelled(ctx)) {
        return;
    }
    if (!install) {
        RecordRefusal(job);
        FinishUpdateRun(ctx);
        return;
    }
    int error = 0;
    bd::sys::UniqueFd payload;
    const auto status = bd::sys::ExtractVerifiedPayload(
        job.localPath, UpdateFolder(job), bd::sys::ParseSignerKeys(ctx.settings.signerKeys),
        payload, &error);
    if (status != bd::sys::SignatureStatus::Valid) {
        ReportRefusedPackage(ctx, status, error);
        FinishUpdateRun(ctx);
        return;
    }
    // From here on the copy is held open: whatever is put at a path while the
    // main program closes, the verified bytes are what starts.
    const auto closed = bd::sys::RequestClose(ctx.settings.mainWindowTitle,
                                              std::chrono::milliseconds(ctx.settings.closeWaitMs));
    if (closed == bd::sys::CloseResult::Closed) {
        bd::sys::WaitForProcessesToEnd({ctx.settings.mainExecutable, job.appDir},
                                       std::chrono::milliseconds(ctx.settings.exitWaitMs));
    } else if (closed != bd::sys::CloseResult::NoListener) {
        UpdaterDebug("InstallPrompt() | close request: %d\r\n", static_cast<int>(closed));
    }
    ctx.window.MinimizeWindow();
    if (!bd::sys::StartInstaller(payload.get(), job.localPath)) {
        // Told, not hidden: the package and file.ini stay, so the next run
        // offers the install again.
        ctx.ask.Inform(kInstallerCannotStart);
    }
    FinishUpdateRun(ctx);
}

void DownloadThread(WorkerContext& ctx) {
    UpdateJob& job = ctx.job;
    EnsureCurlGlobal();
    if (!IsDownloadUrl(job.downloadUrl)) {
        UpdaterDebug("DownloadThread() | not a package URL: %s\r\n", job.downloadUrl.c_str());
        FinishUpdateRun(ctx);
        return;
    }
    // Before anything is ended or fetched: without a key no package could start.
    if (bd::sys::ParseSignerKeys(ctx.settings.signerKeys).empty()) {
        const std::u16string missing = MissingSignerKeysText();
        UpdaterDebug("DownloadThread() | %s\r\n", Utf16ToUtf8(missing).c_str());
        ctx.ask.Inform(missing);
        FinishUpdateRun(ctx);
        return;
    }
    if (job.isForcedUpdate != 0) {
        TerminateProcessesByName(ctx.settings.mainExecutable, job.appDir);
    }
    if (AskUpdate(ctx)) {
        return;
    }
    ctx.window.NewVersion(job.isForcedUpdate);

    std::error_code ec;
    std::filesystem::create_directories(UpdateFolder(job), ec);
    if (!IsPlainFileName(job.fileName)) {
        UpdaterDebug("DownloadThread() | not a plain file name of at most %zu bytes\r\n",
                     kMaxFileNameBytes);
        FinishUpdateRun(ctx);
        return;
    }
    job.localPath = UpdateFolder(job) + Utf16ToUtf8(job.fileName);

    struct stat st {};
    job.bytesDone = 0;
    if (stat(job.localPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        job.localVersion != job.serverVersion && IsRecordedVersionCurrent(job)) {
        job.bytesDone = st.st_size;
    }
    {
        CIniFile doc(FileIniPath(job));
        if (!doc.Load()) {
            RecordDownload(doc, job);
        }
    }

    DownloadRequest request;
    request.url = job.downloadUrl;
    request.userAgent = UserAgent();
    request.caFile = ctx.settings.caFile;
    request.connectTimeoutMs = ctx.settings.downloadConnectTimeoutMs;
    request.connectRetries = ctx.settings.downloadConnectRetries;
    request.retryDelayMs = ctx.settings.downloadRetryDelayMs;
    request.stallTimeoutMs = ctx.settings.downloadStallTimeoutMs;
    request.cancel = &job.cancelEvent;
    for (bool retried = false;; retried = true) {
        request.rangeFrom = job.bytesDone > 0 ? job.bytesDone - 1 : -1;
        PackageWriter writer(ctx, request.rangeFrom);
        const DownloadResult result = RunDownload(request, writer);
        writer.CloseFile();
        if (result == DownloadResult::Cancelled) {
            return;  // the partial file and file.ini stay for the next run
        }
        if (result == DownloadResult::Stopped && writer.startAfresh() && !retried) {
            std::filesystem::remove(job.localPath, ec);
            job.bytesDone = 0;
            continue;
        }
        if (result != DownloadResult::Completed) {
            FinishUpdateRun(ctx);
            return;
        }
        break;
    }
    CIniFile doc(FileIniPath(job));
    doc.Load();
    doc.SetInt(kUpdateInfo, kType, 0);
    doc.Save();
    InstallPrompt(ctx);
}

}  // namespace bd::updater
