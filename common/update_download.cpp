// The download worker of the update check and its last question.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>

#include "common/package_download.h"
#include "common/plain_file_name.h"
#include "common/service_settings.h"
#include "common/update_check.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/installer_start.h"
#include "platform/sys/package_signature.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/write_all.h"

namespace {

constexpr int kConnectTimeoutMs = 20000;
constexpr int kConnectRetries = 3;
constexpr int kRetryDelayMs = 1000;

// Writes the package as it arrives and counts its bytes for the tray.
class PackageFileSink : public IDownloadSink {
public:
    PackageFileSink(std::string path, std::atomic<int64_t>& done, std::atomic<int64_t>& expected)
        : path_(std::move(path)), done_(done), expected_(expected) {}
    ~PackageFileSink() override { Close(); }

    bool Begin(const DownloadResponse& response) override {
        if (response.status != 200 && response.status != 206) {
            bd::sys::DebugPrintf("DownloadThreadProc() | status %ld\r\n", response.status);
            return false;
        }
        int64_t size = 0;
        if (response.contentLength && !response.contentLength->empty()) {
            const std::string& text = *response.contentLength;
            int64_t length = 0;
            auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), length);
            // An unreadable or empty length gives no size, never a negative one.
            size = err == std::errc() && length > 0 ? length - 1 : 0;
        }
        expected_.store(size);
        // A fresh file: an older, longer one of that name is emptied first.
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd_ < 0) {
            bd::sys::DebugPrintf("DownloadThreadProc() | cannot create %s\r\n", path_.c_str());
            return false;
        }
        return true;
    }

    bool Write(const char* data, size_t size) override {
        done_.fetch_add(static_cast<int64_t>(size));
        return bd::sys::WriteAll(fd_, data, size);
    }

    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

private:
    std::string path_;
    std::atomic<int64_t>& done_;
    std::atomic<int64_t>& expected_;
    int fd_ = -1;
};

}  // namespace

std::string CUpdateCheck::PackagePath() const {
    const std::wstring file = apkInfo_.name + L"." + apkInfo_.fileSuffix;
    if (!IsStorableFileName(file)) {
        return {};
    }
    return updateFolder_ + WideToUtf8(file);
}

bool CUpdateCheck::StartUpdateDownload() {
    if (bd::sys::ParseSignerKeys(CurrentServiceSettings()->signerKeys).empty()) {
        const std::wstring missing = MissingSettingText("Update", "SignerKeys");
        bd::sys::DebugOutput("StartUpdateDownload() | " + WideToUtf8(missing) + "\r\n");
        Ask(missing, false);
        return false;
    }
    // The check may come to this on its worker while the program closes: a
    // checker that was shut down starts nothing more.
    std::lock_guard lock(shutdownLock_);
    if (shutDown_ || workerStarted_.exchange(true)) {
        return false;  // one download per start
    }
    stop_.exchange(false);
    downloadWorker_ = std::thread(&CUpdateCheck::DownloadThreadProc, this);
    return true;
}

void CUpdateCheck::DownloadThreadProc() {
    const std::string url = WideToUtf8(apkInfo_.downloadurl);
    if (!IsDownloadUrl(url)) {
        bd::sys::DebugPrintf("AfxParseURL Error! Url is %s \r\n", url.c_str());
        return;
    }
    const std::string path = PackagePath();
    if (path.empty()) {
        // Refused before any byte is fetched: a file that cannot be stored
        // would only be fetched again at every start.
        bd::sys::DebugPrintf(
            "DownloadThreadProc() | the package name is no file name of at most %zu bytes\r\n",
            kMaxFileNameBytes);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(updateFolder_, ec);

    const auto settings = CurrentServiceSettings();
    DownloadRequest request;
    request.url = url;
    request.userAgent = kUpdateUserAgent;
    request.caFile = settings->caFile;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.connectRetries = kConnectRetries;
    request.retryDelayMs = kRetryDelayMs;
    request.stallTimeoutMs = settings->packageStallTimeoutMs;
    request.cancel = &stop_;
    PackageFileSink sink(path, bytesDownloaded_, expectedSize_);
    const DownloadResult result = RunDownload(request, sink);
    sink.Close();
    // Stopped, cut, gone quiet or refused: silent, and a partial file stays.
    if (result == DownloadResult::Completed && bytesDownloaded_.load() >= expectedSize_.load()) {
        PromptInstall();
    }
}

void CUpdateCheck::PromptInstall() {
    const std::string path = PackagePath();
    if (path.empty()) {
        return;
    }
    if (apkInfo_.isForcedUpdate != 0) {
        Ask(kUpdateForcedDownloaded, false);
    } else if (!Ask(kUpdateAskInstall, true)) {
        return;  // the package stays for later; the program goes on
    }
    if (stop_.load()) {
        return;  // the program is closing
    }
    int error = 0;
    bd::sys::UniqueFd payload;
    const auto status = bd::sys::ExtractVerifiedPayload(
        path, updateFolder_, bd::sys::ParseSignerKeys(CurrentServiceSettings()->signerKeys),
        payload, &error);
    if (status != bd::sys::SignatureStatus::Valid) {
        ReportRefusedPackage(path, status, error);
        return;
    }
    // Started from the verified copy itself: nothing put at a path meanwhile
    // can run in its place.
    if (!bd::sys::StartInstaller(payload.get(), path)) {
        // Closing now would leave the teacher with neither the program nor an
        // installer: stay, say so, and keep the package.
        Ask(kUpdateInstallerCannotStart, false);
        return;
    }
    if (ui_) {
        ui_->PostClose(owner_);
    }
}

void CUpdateCheck::ReportRefusedPackage(const std::string& path, bd::sys::SignatureStatus status,
                                        int error) {
    bd::sys::DebugPrintf("PromptInstall() | package not verified (%d): %s\r\n",
                         static_cast<int>(status), error != 0 ? std::strerror(error) : "-");
    switch (status) {
        case bd::sys::SignatureStatus::NoRoom:
            Ask(kUpdateNoRoom, false);  // the package is sound: it stays
            return;
        case bd::sys::SignatureStatus::IoError:
            Ask(kUpdatePackageUnreadable, false);
            return;
        case bd::sys::SignatureStatus::NoKey:
            Ask(MissingSettingText("Update", "SignerKeys"), false);
            return;
        default: {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            Ask(kUpdatePackageRejected, false);
        }
    }
}
