// DownloadThread: the updater's one worker. It ends the main program on a
// forced update, asks the user, downloads the package into Update/ resuming an
// earlier partial download, and at the end asks whether to install; on yes it
// checks the package's signature into a copy that no path leads to, closes
// the main program and starts exactly that copy.
#pragma once

#include <string>

#include "updater/ask.h"
#include "updater/update_job.h"
#include "updater/update_window.h"
#include "updater/updater_settings.h"

namespace bd::updater {

struct WorkerContext {
    UpdateJob& job;
    const UpdaterSettings& settings;
    IAsk& ask;
    IUpdateWindow& window;
};

void DownloadThread(WorkerContext& ctx);

// The update question; true when the user refused (the refusal is recorded and
// the run ended), or when the updater is closing meanwhile.
bool AskUpdate(WorkerContext& ctx);
// The install question and the hand-over; always ends the run.
void InstallPrompt(WorkerContext& ctx);
// Ends every process of this user that runs `name` from `folder`; their count.
int TerminateProcessesByName(const std::string& name, const std::string& folder);
// True when file.ini loads and its [UpdateInfo] Version equals serverVersion.
bool IsRecordedVersionCurrent(const UpdateJob& job);
void FinishUpdateRun(WorkerContext& ctx);

// A package name the server may give: a plain file name (no folder parts,
// NUL or control characters, not "." or "..") that a folder can hold.
bool IsPlainFileName(const std::u16string& name);

}  // namespace bd::updater
