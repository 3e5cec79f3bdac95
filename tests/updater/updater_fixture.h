// Fixtures of the updater's tests: the stand-in main program, a scripted
// user, recording window and tray, signed installer packages, and one
// updater "world" (program folder, runtime folder, local classroom service).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"
#include "updater/ask.h"
#include "updater/update_job.h"
#include "updater/update_window.h"
#include "updater/updater_settings.h"
#include "updater/updater_tray.h"

namespace bdtest {

using namespace std::chrono_literals;

std::string StandInProgram();  // the built stand-in, carrying version 2.1.6.20855
std::string UpdaterProgram();  // the built BrightdeskUpdate
std::string SignPackageProgram();

// Waits until `path` exists (inotify on its folder); false on time-out.
bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout);
// Waits until the file at `path` holds at least `size` bytes; false on time-out.
bool WaitForFileSize(const std::string& path, uintmax_t size, std::chrono::milliseconds timeout);
std::string ReadFile(const std::string& path);

// A running stand-in main program.
class StandIn {
public:
    // Starts `executable` (a copy of the stand-in) and waits until it listens.
    StandIn(const std::string& executable, const std::string& log);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    pid_t pid() const { return pid_; }
    bool ready() const { return ready_; }
    // True once it has ended (it is reaped then).
    bool WaitForExit(std::chrono::milliseconds timeout);
    bool ended() const { return ended_; }
    bool killedBySignal() const { return signalled_; }

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    bool ready_ = false;
    bool ended_ = false;
    bool signalled_ = false;
};

// Answers questions from a script and records them.
class ScriptedAsk : public bd::updater::IAsk {
public:
    void Queue(bool answer);
    void Inform(const std::u16string& text) override;
    bool AskYesNo(const std::u16string& text) override;
    bool AskOkCancel(const std::u16string& text, const std::u16string& okLabel) override;

    std::vector<std::u16string> texts() const;
    std::vector<std::u16string> okLabels() const;
    // Runs before each question is answered.
    std::function<void(const std::u16string&)> onAsk;
    bool fallback = true;

private:
    bool Next(const std::u16string& text);
    mutable std::mutex mutex_;
    std::deque<bool> answers_;
    std::vector<std::u16string> texts_;
    std::vector<std::u16string> okLabels_;
};

class RecordingWindow : public bd::updater::IUpdateWindow {
public:
    void NewVersion(int32_t forced) override;
    void DownloadBegin(const std::u16string& contentLength, const std::string& localPath) override;
    void MinimizeWindow() override;
    void FinishUpdateRun() override;

    std::vector<std::string> events() const;
    bool WaitFor(const std::string& event, std::chrono::milliseconds timeout = 10s) const;
    std::u16string contentLength() const;
    std::function<void()> onDownloadBegin;

private:
    void Add(std::string event);
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
    std::u16string contentLength_;
};

class FakeTray : public bd::updater::IUpdaterTray {
public:
    explicit FakeTray(bool available = true) : available_(available) {}
    bool IsAvailable() const override { return available_; }
    void Add(const QIcon&, const QString& tip) override;
    void SetTip(const QString& tip) override { tips.push_back(tip); }
    void ShowBalloon(const QString& title, const QString& text, int msecs) override;
    void Remove() override {
        shown = false;
        ++removes;
    }

    bool shown = false;
    int adds = 0;
    int removes = 0;
    std::vector<QString> tips;
    std::vector<QString> balloons;  // "title|text|msecs"

private:
    bool available_;
};

struct SigningKey {
    std::string pem;
    std::string publicKey;
};
SigningKey MakeSigningKey();

// One updater installation beside a running local classroom service.
class UpdaterWorld {
public:
    UpdaterWorld();
    ~UpdaterWorld();

    std::string appDir() const { return folder_.str(); }
    std::string Path(const std::string& relative) const { return appDir() + relative; }
    std::string updateFolder() const { return appDir() + "Update/"; }
    std::string packagePath() const { return updateFolder() + "BrightdeskSetup.run"; }

    // Copies the stand-in into the program folder as the main program.
    void InstallMainProgram();
    StandIn& StartMainProgram();
    std::string mainLog() const { return Path("main.log"); }

    // An installer package that writes `marker` when it runs ("closed-first" when
    // the main program had been asked to close by then), padded to `size` bytes
    // and signed with `key` (unsigned when `key` is null); `interpreter` runs it.
    std::string MakePackage(size_t size, const SigningKey* key,
                            const std::string& interpreter = "/bin/sh");
    std::string marker() const { return Path("installer.marker"); }
    // Serves `package` as the newest version, named `name` (with ".run").
    void Publish(const std::string& package, const std::string& version, int forced = 0,
                 const std::string& name = "BrightdeskSetup");
    std::string PackageUrl() const;

    // Writes Update.ini with the service's query URL.
    void WriteUpdateIni();
    // Writes Service.ini for the real program: the service as apps server, the
    // key as signer, then `moreLines` (still in [Update]).
    void WriteServiceIni(const std::string& moreLines = {});
    // Runs the decision as a silent start would.
    int Decide(bd::updater::UpdateJob& job, bd::updater::IAsk& ask,
               const std::u16string& commandLine = u"");
    // The decision and then the worker on this thread.
    void RunWorker(bd::updater::UpdateJob& job, bd::updater::IAsk& ask,
                   bd::updater::IUpdateWindow& window);

    classroom::ClassroomService service;
    bd::updater::UpdaterSettings settings;
    SigningKey key;

private:
    ScopedProgramFolder folder_;
    ScopedRuntimeDir runtime_;
    TempDir packages_;
    std::unique_ptr<StandIn> mainProgram_;
};

}  // namespace bdtest
