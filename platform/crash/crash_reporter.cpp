/*
 * Prepares in ordinary code what the signal handler needs at a crash, when it can no longer
 * allocate or lock. crInstallW and the calls that add to it convert their texts to UTF-8 and copy
 * them into the fixed buffers of one shared State. Those calls fail until crInstallW has
 * succeeded, and again after crUninstall. g_lock keeps callers apart; the handler does not take it
 * and relies on the atomic counts instead. Reports of earlier runs are uploaded by a background
 * thread, started at once or by crSendQueuedReports.
 */
#include "platform/crash/crash_reporter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/crash/crash_state.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"

namespace bd::crash {
namespace detail {

// crInstallW calls this before any handler is in place, so the static is already set up when the
// handler asks for it.
State& Installed() {
    static State state{};
    return state;
}

// Size must be at least 1. The result is always terminated, and false means the text was cut:
// "abcd" into 4 bytes leaves "abc".
bool CopyText(char* buffer, size_t size, const char* text) {
    size_t n = 0;
    while (text[n] != '\0' && n + 1 < size) {
        buffer[n] = text[n];
        ++n;
    }
    buffer[n] = '\0';
    return text[n] == '\0';
}

}  // namespace detail

namespace {

using detail::Installed;

std::mutex g_lock;
bool g_active = false;
std::wstring g_lastError = L"Unspecified error.";
std::thread g_upload;
std::atomic<bool> g_stopUpload{false};
// An upload held back until crSendQueuedReports: folder, address, CA file.
struct QueuedUpload {
    std::string folder;
    std::string url;
    std::string caFile;
};
std::optional<QueuedUpload> g_queued;

// g_lock held.
void StartUpload(QueuedUpload upload) {
    // Cleared before the thread starts, or the stop left by an earlier crUninstall would reach the
    // new upload.
    g_stopUpload.store(false);
    // g_upload must not be joinable here, as assigning over such a thread ends the program. An
    // install starts one upload at most, and crUninstall joins it.
    g_upload = std::thread([upload = std::move(upload)] {
        UploadPendingReports(upload.folder, upload.url, upload.caFile, &g_stopUpload);
    });
}

int Fail(const std::wstring& text, int code = 1) {
    g_lastError = text;
    return code;
}

int Succeed() {
    g_lastError = L"Success.";
    return 0;
}

// Null becomes an empty text, so the optional fields of the install information may be left null.
std::string Utf8(const wchar_t* text) {
    return text == nullptr ? std::string() : WideToUtf8(text);
}

bool Copy(char* buffer, size_t size, const wchar_t* text) {
    return detail::CopyText(buffer, size, Utf8(text).c_str());
}

// A crash this soon after the last restart is a crash loop.
bool RestartAllowed() {
    const char* at = std::getenv(detail::kRestartedAtVariable);
    if (at == nullptr) {
        return true;
    }
    // A value that is not a number reads as 0, which lies far enough back to allow the restart.
    const long long then = std::atoll(at);
    return std::time(nullptr) - then >= detail::kRestartLoopSeconds;
}

}  // namespace

int crInstallW(const CR_INSTALL_INFOW* info) {
    std::lock_guard lock(g_lock);
    if (g_active) {
        return Fail(L"Crash handler is already installed.");
    }
    if (info == nullptr || info->pszAppName == nullptr || *info->pszAppName == L'\0') {
        return Fail(L"The application name is missing.");
    }
    detail::State& s = Installed();
    // Zero counts hide the entries of an earlier install; the slots are simply written again.
    s.fileCount.store(0);
    s.propertyCount.store(0);
    s.screenshot.store(false);
    s.callback.store(nullptr);
    s.callbackData.store(nullptr);
    Copy(s.appName, sizeof(s.appName), info->pszAppName);
    Copy(s.appVersion, sizeof(s.appVersion), info->pszAppVersion);
    Copy(s.emailTo, sizeof(s.emailTo), info->pszEmailTo);
    Copy(s.emailSubject, sizeof(s.emailSubject), info->pszEmailSubject);
    Copy(s.privacyPolicy, sizeof(s.privacyPolicy), info->pszPrivacyPolicyURL);
    Copy(s.restartArg, sizeof(s.restartArg), info->pszRestartCmdLine);
    s.flags = info->dwFlags;
    s.restartAllowed = RestartAllowed();

    std::string folder = info->pszErrorReportSaveDir != nullptr && *info->pszErrorReportSaveDir != 0
                             ? Utf8(info->pszErrorReportSaveDir)
                             : bd::sys::ProgramFolder() + "CrashReports/";
    // The handler appends the report's name directly to this path.
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The handler writes its reports there, and it cannot say when it fails.
    if (!std::filesystem::is_directory(folder, ec) || access(folder.c_str(), W_OK | X_OK) != 0) {
        return Fail(L"Cannot create the error report folder.", kCrashNoReportFolder);
    }
    // A cut path would name another place, so it is an error here, while the descriptive texts
    // above may be cut.
    if (!detail::CopyText(s.reportFolder, sizeof(s.reportFolder), folder.c_str())) {
        return Fail(L"The error report folder's path is too long.");
    }
    chmod(folder.c_str(), 0700);
    if (!detail::CopyText(s.executable, sizeof(s.executable), bd::sys::ExecutablePath().c_str())) {
        return Fail(L"The program's path is too long.");
    }
    // Comes after the State is filled, since a crash may follow at once. Without the flag the
    // install succeeds and leaves the signals alone.
    if ((info->dwFlags & kCrashAllHandlers) != 0 && !detail::InstallHandlers()) {
        return Fail(L"Cannot install the signal handlers.");
    }
    g_active = true;

    // The reports of earlier runs go out in the background.
    const std::string url = Utf8(info->pszUrl);
    g_queued.reset();
    // An empty address or a negative first priority means no upload; the reports stay in the
    // folder.
    if (!url.empty() && info->uPriorities[0] >= 0) {
        QueuedUpload upload{folder, url, Utf8(info->pszCaFile)};
        if ((info->dwFlags & kCrashQueuedUploadLater) != 0) {
            g_queued = std::move(upload);
        } else {
            StartUpload(std::move(upload));
        }
    }
    return Succeed();
}

int crSendQueuedReports() {
    std::lock_guard lock(g_lock);
    if (!g_active) {
        return Fail(L"Crash handler wasn't previously installed.");
    }
    // Emptied after the start, so a second call starts nothing and still succeeds.
    if (g_queued) {
        StartUpload(std::move(*g_queued));
        g_queued.reset();
    }
    return Succeed();
}

int crUninstall() {
    std::lock_guard lock(g_lock);
    if (!g_active) {
        return Fail(L"Crash handler wasn't previously installed.");
    }
    detail::RemoveHandlers();
    g_queued.reset();
    // Raised before the join, so the upload is told to stop before it is waited for. The join
    // holds g_lock, so the upload thread must not call functions that take it.
    g_stopUpload.store(true);
    if (g_upload.joinable()) {
        g_upload.join();
    }
    g_active = false;
    return Succeed();
}

int crSetCrashCallbackW(PFNCRASHCALLBACKW callback, void* userData) {
    std::lock_guard lock(g_lock);
    if (!g_active) {
        return Fail(L"Crash handler wasn't previously installed.");
    }
    detail::State& s = Installed();
    // Stored before the callback, so a crash between the two lines cannot run the new callback
    // with the old data.
    s.callbackData.store(userData);
    s.callback.store(callback);
    return Succeed();
}

int crAddFile2W(const wchar_t* path, const wchar_t* destName, const wchar_t* description,
                uint32_t flags) {
    std::lock_guard lock(g_lock);
    if (!g_active) {
        return Fail(L"Crash handler wasn't previously installed.");
    }
    if (path == nullptr || *path == L'\0') {
        return Fail(L"The file path is missing.");
    }
    if ((flags & kCrashFileCopyAtCrash) == 0) {
        return Fail(L"Files are only copied at crash time.");
    }
    detail::State& s = Installed();
    const size_t n = s.fileCount.load();
    if (n >= detail::kMaxFiles) {
        return Fail(L"Too many files.");
    }
    std::string source = Utf8(path);
    if (source.front() != '/') {
        source = bd::sys::ProgramFolder() + source;
    }
    // Without a name the last part of the path is used: "logs/app.log" is stored as "app.log".
    std::string dest = destName != nullptr && *destName != L'\0'
                           ? Utf8(destName)
                           : std::filesystem::path(source).filename().string();
    // The copy stays inside its report folder, and never overwrites the report.
    if (dest.empty() || dest == "." || dest == ".." || dest.find('/') != std::string::npos ||
        dest == "report.txt") {
        return Fail(L"Invalid destination file name.");
    }
    // The slot lies beyond the count, so the handler does not see it yet. If a path is too long,
    // the half-filled slot stays hidden and the next call reuses it.
    detail::FileEntry& entry = s.files[n];
    if (!detail::CopyText(entry.source, sizeof(entry.source), source.c_str()) ||
        !detail::CopyText(entry.destName, sizeof(entry.destName), dest.c_str())) {
        return Fail(L"The file path is too long.");
    }
    Copy(entry.description, sizeof(entry.description), description);
    // Publishes the entry; the release keeps the writes above ahead of the new count.
    s.fileCount.store(n + 1, std::memory_order_release);
    return Succeed();
}

int crAddScreenshot2(uint32_t, int) {
    std::lock_guard lock(g_lock);
    if (!g_active) {
        return Fail(L"Crash handler wasn't previously installed.");
    }
    // A screen cannot be captured with async-signal-safe calls; the report
    // says that one was asked for.
    Installed().screenshot.store(true);
    return Succeed();
}

int crAddPropertyW(const wchar_t* name, const wchar_t* value) {
    std::lock_guard lock(g_lock);
    if (!g_active) {
        return Fail(L"Crash handler wasn't previously installed.");
    }
    if (name == nullptr || *name == L'\0') {
        return Fail(L"The property name is missing.");
    }
    detail::State& s = Installed();
    const size_t n = s.propertyCount.load();
    if (n >= detail::kMaxProperties) {
        return Fail(L"Too many properties.");
    }
    // One line each in the report.
    std::string text = Utf8(name);
    std::string shown = Utf8(value);
    for (std::string* t : {&text, &shown}) {
        for (char& c : *t) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
    }
    // A name or value that is too long is cut and still counts as success, unlike a file path.
    detail::CopyText(s.properties[n].name, sizeof(s.properties[n].name), text.c_str());
    detail::CopyText(s.properties[n].value, sizeof(s.properties[n].value), shown.c_str());
    s.propertyCount.store(n + 1, std::memory_order_release);
    return Succeed();
}

int crGetLastErrorMsgW(wchar_t* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::lock_guard lock(g_lock);
    // Leaves room for the terminator: with size 8, "Success." is cut to "Success" and 7 is
    // returned.
    const size_t n = std::min(g_lastError.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(buffer, g_lastError.data(), n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}

// An empty server gives an empty address, which crInstallW takes as no upload. Trailing slashes
// are dropped, so a server written with or without them gives the same address.
std::string CrashUploadUrl(const std::string& crashServer) {
    if (crashServer.empty()) {
        return {};
    }
    std::string base = crashServer;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + kCrashUploadPath;
}

}  // namespace bd::crash
