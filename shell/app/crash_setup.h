// The crash reporter as the program installs it at start and removes at exit.
#pragma once

#include <string>

#include "platform/crash/crash_reporter.h"

enum class CrashReporterStart {
    Installed,
    // Its report folder cannot be written: the program goes on without
    // crash reports.
    WithoutReports,
    Failed,
};

// Installs it with the program's name, version, upload address ([Servers]
// Crash), mail address and privacy policy ([Crash] MailTo, PrivacyPolicy) and
// restart argument "/restart", and adds the log file and the properties;
// otherwise the reporter's reason in `error`.
CrashReporterStart InstallCrashReporter(std::string& error);
// Starts the upload of the reports of earlier runs.
void SendCrashReports();
void RemoveCrashReporter();

// The reporter's callback (inside the signal handler): lets it go on as usual.
int CrashCallback(bd::crash::CR_CRASH_CALLBACK_INFOW* info);
