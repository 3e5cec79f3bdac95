// Crash reporter. While installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGSYS, SIGTRAP) writes a report folder under the report
// folder with only async-signal-safe calls: "report.txt" (application,
// version, signal, time, properties, backtrace) and a copy of every added
// file. With the restart flag the program is started again with the restart
// command line once the crashed process has gone. Reports are uploaded by the
// next start (crInstallW starts a background upload of the pending ones) as a
// multipart POST to the upload address; a report stays until it is accepted.
//
// All functions but the handler run on the main thread at start and exit.
// Texts are wide (like the rest of the program's user texts) and are turned
// into UTF-8 once, at install time, so the handler never converts or allocates.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace bd::crash {

// Flags of the installation record.
inline constexpr uint32_t kCrashAllHandlers = 0x1FFF;   // every fatal signal
inline constexpr uint32_t kCrashBinaryUpload = 0x4000;  // upload the files as they are
inline constexpr uint32_t kCrashRestartApp = 0x10000;   // start the program again
// The reports of earlier runs wait for crSendQueuedReports instead of going
// out at installation.
inline constexpr uint32_t kCrashQueuedUploadLater = 0x20000;
// Delivery priorities: a negative value switches a way off. Only the upload
// exists here; mail is never sent.
inline constexpr int kCrashDeliveryOff = -1;

// The upload endpoint's path on the crash collection server ([Servers] Crash).
inline constexpr const char* kCrashUploadPath = "/crashfix/index.php/crashReport/uploadExternal";

struct CR_INSTALL_INFOW {
    const wchar_t* pszAppName = nullptr;  // required
    const wchar_t* pszAppVersion = nullptr;
    const wchar_t* pszEmailTo = nullptr;  // kept in the report only
    const wchar_t* pszEmailSubject = nullptr;
    const wchar_t* pszUrl = nullptr;  // upload address; null or empty: kept, not sent
    int uPriorities[3] = {kCrashDeliveryOff, kCrashDeliveryOff,
                          kCrashDeliveryOff};  // upload, SMTP, MAPI
    uint32_t dwFlags = 0;
    const wchar_t* pszPrivacyPolicyURL = nullptr;
    const wchar_t* pszRestartCmdLine = nullptr;  // argument of the restarted program
    // Where reports are kept; null: "<program folder>CrashReports/".
    const wchar_t* pszErrorReportSaveDir = nullptr;
    // Extra CA bundle for an https upload address; null: the system store.
    const wchar_t* pszCaFile = nullptr;
};

// What the callback learns, inside the signal handler.
struct CR_CRASH_CALLBACK_INFOW {
    int signalNumber = 0;
    void* faultAddress = nullptr;
    void* userData = nullptr;
};

// Return values of the callback.
inline constexpr int kCrashCallbackDoDefault = 1;  // write the report as usual
inline constexpr int kCrashCallbackCancel = 0;     // write nothing
// Runs inside the signal handler: it may call async-signal-safe functions only.
using PFNCRASHCALLBACKW = int (*)(CR_CRASH_CALLBACK_INFOW* info);

// Flag of crAddFile2W: copy the file at crash time (the only way here).
inline constexpr uint32_t kCrashFileCopyAtCrash = 1;

// What crInstallW answers when the report folder cannot be made or written
// (a program folder the user may not write): nothing is installed, and a
// program may well go on without crash reports.
inline constexpr int kCrashNoReportFolder = 2;

// 0 on success; otherwise nonzero (kCrashNoReportFolder, or 1) with the
// reason for crGetLastErrorMsgW. Installing twice fails; install, uninstall,
// install works.
int crInstallW(const CR_INSTALL_INFOW* info);
// Starts the upload that kCrashQueuedUploadLater held back (once). 0 on success.
int crSendQueuedReports();
// Removes the handlers and stops (and waits for) the pending upload. 0 on success.
int crUninstall();
// 0 on success; null removes the callback.
int crSetCrashCallbackW(PFNCRASHCALLBACKW callback, void* userData);
// A file copied into the report at crash time, under its own name (or `destName`).
// A relative path is taken from the program folder.
int crAddFile2W(const wchar_t* path, const wchar_t* destName, const wchar_t* description,
                uint32_t flags);
// A screenshot of the screen in the report: accepted and noted in the report,
// but not taken (see crash_reporter.cpp).
int crAddScreenshot2(uint32_t flags, int jpegQuality);
// A name and value written into every report.
int crAddPropertyW(const wchar_t* name, const wchar_t* value);
// Copies the last error text into `buffer` (at most `size` characters with the
// NUL); returns the number of characters copied.
int crGetLastErrorMsgW(wchar_t* buffer, int size);

// The upload address made of the crash server's base address (scheme and host)
// and kCrashUploadPath; empty for an empty base.
std::string CrashUploadUrl(const std::string& crashServer);

// Uploads every complete report in `reportFolder` to `url`, deleting each that
// the server accepts (status 200). Returns how many were accepted. `stop`,
// when set, ends it between and inside transfers. `caFile`: an extra CA bundle.
int UploadPendingReports(const std::string& reportFolder, const std::string& url,
                         const std::string& caFile, const std::atomic<bool>* stop = nullptr);

}  // namespace bd::crash
