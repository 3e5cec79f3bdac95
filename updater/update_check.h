// The updater's start-up decision: read the settings files, ask the apps
// server for the newest version, read the installed main program's version
// and compare. Runs on the main thread before any window (a QApplication
// must exist for the Qt questions).
#pragma once

#include <string>

#include "updater/apk_info.h"
#include "updater/ask.h"
#include "updater/update_job.h"
#include "updater/updater_settings.h"

namespace bd::updater {

inline constexpr int kNewerVersion = 1;  // open the window
inline constexpr int kNothingToDo = 0;   // also: the check failed
inline constexpr int kInstalledIsNewer = -1;
inline constexpr int kVersionUnreadable = -2;  // the main program's version note

inline constexpr char16_t kManualCommand[] = u"UPDATE";

int RunUpdateCheck(UpdateJob& job, const UpdaterSettings& settings, IAsk& ask,
                   const std::u16string& commandLine);

// Fills configUrl (Update.ini [Config] Url) and refusalFlag (file.ini
// [UpdateInfo] Flag). 0 when a non-empty Url was read, -1 otherwise.
int ReadUpdateConfig(UpdateJob& job, const UpdaterSettings& settings);
// The version query and the reading of its answer; 0 or -1.
int QueryApkInfo(const UpdateJob& job, const UpdaterSettings& settings, ApkInfo& info);
// The product version of appDir + the main executable, from its version note;
// empty when it cannot be read.
std::u16string GetMainExeVersion(const UpdateJob& job, const UpdaterSettings& settings);
// The updater's folder, ending in '/'.
std::string GetAppDirectory();

// apps server + "/apis/apk/apkInfos.jspx?apkid=tarnwickhall"; empty without an apps server.
std::string DefaultConfigUrl(const UpdaterSettings& settings);
bool IsManualMode(const std::u16string& commandLine);
// The arguments after the program name, joined by single blanks.
std::u16string JoinCommandLine(int argc, char** argv);
// Deletes every file in Update/ (folders stay); failures are ignored.
void ClearDownloadFolder(const UpdateJob& job);

}  // namespace bd::updater
