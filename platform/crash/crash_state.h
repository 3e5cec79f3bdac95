// The reporter's installed state, shared by the installer and the signal
// handler. Everything the handler reads is prepared at install time in fixed
// buffers, so the handler neither allocates nor converts. Entries of the file
// and property tables are filled completely before their count grows.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "platform/crash/crash_reporter.h"

namespace bd::crash::detail {

inline constexpr size_t kTextSize = 512;
inline constexpr size_t kMaxFiles = 16;
inline constexpr size_t kMaxProperties = 32;
// Environment variable of a restarted program: when it was restarted.
inline constexpr const char* kRestartedAtVariable = "BRIGHTDESK_CRASH_RESTARTED_AT";
// A program that crashes again this soon after a restart is not restarted.
inline constexpr long kRestartLoopSeconds = 60;

struct FileEntry {
    char source[PATH_MAX];
    char destName[kTextSize];
    char description[kTextSize];
};

struct PropertyEntry {
    char name[kTextSize];
    char value[kTextSize];
};

struct State {
    char appName[kTextSize];
    char appVersion[kTextSize];
    char emailTo[kTextSize];
    char emailSubject[kTextSize];
    char privacyPolicy[kTextSize];
    char restartArg[kTextSize];
    char reportFolder[PATH_MAX];  // ends in '/'
    char executable[PATH_MAX];
    uint32_t flags;
    bool restartAllowed;  // not a crash loop
    std::atomic<bool> screenshot;
    FileEntry files[kMaxFiles];
    std::atomic<size_t> fileCount;
    PropertyEntry properties[kMaxProperties];
    std::atomic<size_t> propertyCount;
    std::atomic<PFNCRASHCALLBACKW> callback;
    std::atomic<void*> callbackData;
};

State& Installed();

// Copies a UTF-8 text into a fixed buffer, cut to fit; false when it was cut.
bool CopyText(char* buffer, size_t size, const char* text);

// Installs and removes the fatal-signal handlers.
bool InstallHandlers();
void RemoveHandlers();

}  // namespace bd::crash::detail
