// CtwUpdateApp: the updater program. One updater at a time (a second ends at
// once), the decision, and, only when a newer version exists, the window with
// its download worker. At the end the worker is cancelled and waited for
// within a limit.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/sys/instance_lock.h"
#include "updater/ask.h"
#include "updater/download_worker.h"
#include "updater/update_job.h"
#include "updater/updater_settings.h"
#include "updater/updater_tray.h"

namespace bd::updater {

class CtwUpdateDlg;
class QtAsk;

inline constexpr char kInstanceLockName[] = "tarnwickkestrelroom";

class CtwUpdateApp {
public:
    struct Options {
        IAsk* ask = nullptr;                                      // default: Qt message boxes
        std::function<std::unique_ptr<IUpdaterTray>()> makeTray;  // default: QtUpdaterTray
        std::chrono::milliseconds workerJoinLimit{3000};
    };

    CtwUpdateApp(UpdateJob& job, UpdaterSettings settings, Options options);
    ~CtwUpdateApp();
    CtwUpdateApp(const CtwUpdateApp&) = delete;
    CtwUpdateApp& operator=(const CtwUpdateApp&) = delete;

    // False when the program ends without a window: another updater runs, or
    // the decision found nothing to download.
    bool InitInstance(const std::u16string& commandLine);
    // Runs the window until it ends.
    void Run();
    // Stops the worker: cancel, answer open questions with a refusal, wait up
    // to the limit. False when the worker is still running after it.
    bool ExitInstance();

    int checkResult() const { return checkResult_; }
    CtwUpdateDlg* dialog() const { return dialog_.get(); }
    IUpdaterTray* tray() const { return tray_.get(); }

private:
    void StartWorker(IUpdateWindow& window);

    UpdateJob& job_;
    UpdaterSettings settings_;
    Options options_;
    std::unique_ptr<QtAsk> qtAsk_;
    IAsk* ask_ = nullptr;
    bd::sys::InstanceLock lock_;
    int checkResult_ = 0;
    std::unique_ptr<IUpdaterTray> tray_;
    std::unique_ptr<CtwUpdateDlg> dialog_;
    std::unique_ptr<WorkerContext> worker_;
    std::future<void> workerDone_;
};

}  // namespace bd::updater
