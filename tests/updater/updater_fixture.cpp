#include "tests/updater/updater_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <sys/pidfd.h>
}

#include "platform/sys/package_signature.h"
#include "platform/sys/text_convert.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/download_worker.h"
#include "updater/update_check.h"

namespace bdtest {
namespace {

std::string BinaryDir() {
    return std::getenv("BD_BINARY_DIR");
}

// Stops at 0 once the deadline has passed, because poll takes a negative timeout as no limit at
// all: 10 ms late gives 0 and not -10.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::string StandInProgram() {
    return BinaryDir() + "/tests/stand_in_brightdesk";
}
std::string UpdaterProgram() {
    return BinaryDir() + "/bin/BrightdeskUpdate";
}
std::string SignPackageProgram() {
    return BinaryDir() + "/bin/sign-package";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The folder is watched, as the file may not exist yet, and the watch is set before the first
    // look. A file created between a look and a later watch would raise no event and be missed.
    inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    bool found = std::filesystem::exists(path);
    while (!found) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, MillisecondsLeft(deadline)) <= 0) {
            break;
        }
        char buffer[4096];
        // Which file an event names does not matter, as the path is looked up again. The events
        // must still be read, or the next poll would return at once; the non-blocking descriptor
        // ends the loop.
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        found = std::filesystem::exists(path);
    }
    close(fd);
    return found;
}

// Waits until the file has at least `size` bytes. The watch is on the file itself, so the file
// must exist at the call.
bool WaitForFileSize(const std::string& path, uintmax_t size, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(fd, path.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
    auto big = [&] {
        std::error_code ec;
        auto now = std::filesystem::file_size(path, ec);
        return !ec && now >= size;
    };
    bool reached = big();
    while (!reached) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, MillisecondsLeft(deadline)) <= 0) {
            break;
        }
        char buffer[4096];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        reached = big();
    }
    close(fd);
    return reached;
}

StandIn::StandIn(const std::string& executable, const std::string& log) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    pid_ = fork();
    if (pid_ == 0) {
        // dup2 gives the child a stdout without the close-on-exec flag, so it survives execl while
        // both original pipe ends are closed there.
        dup2(out[1], STDOUT_FILENO);
        execl(executable.c_str(), executable.c_str(), log.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this end still open here, read could not report the end of the pipe when the child dies
    // before its line.
    close(out[1]);
    // A process descriptor can be polled with a timeout, which waitpid does not offer.
    pidfd_ = pidfd_open(pid_, 0);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (line.find('\n') == std::string::npos) {
        pollfd pfd{out[0], POLLIN, 0};
        if (poll(&pfd, 1, MillisecondsLeft(deadline)) <= 0) {
            break;
        }
        char buffer[64];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    ready_ = line == "ready\n";
}

// An ended process has been reaped and its number may belong to another by now, so only one not
// yet reaped is signalled.
StandIn::~StandIn() {
    if (!ended_) {
        kill(pid_, SIGKILL);
        WaitForExit(10s);
    }
    if (pidfd_ >= 0) {
        close(pidfd_);
    }
}

bool StandIn::WaitForExit(std::chrono::milliseconds timeout) {
    if (ended_) {
        return true;
    }
    pollfd pfd{pidfd_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    int status = 0;
    // The process has ended by now, so waitpid returns at once. It can be reaped only once, which
    // is why ended_ is kept for later calls.
    waitpid(pid_, &status, 0);
    ended_ = true;
    signalled_ = WIFSIGNALED(status);
    return true;
}

void ScriptedAsk::Queue(bool answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

// onAsk runs before the lock is taken, so it may block or read texts() while the question is open.
// The question is recorded once it returns, then the oldest queued answer is given, or the
// fallback when none is left.
bool ScriptedAsk::Next(const std::u16string& text) {
    if (onAsk) {
        onAsk(text);
    }
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
    if (answers_.empty()) {
        return fallback;
    }
    bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// A message uses up a queued answer too, so a test that queues answers must allow for its boxes.
void ScriptedAsk::Inform(const std::u16string& text) {
    Next(text);
}

bool ScriptedAsk::AskYesNo(const std::u16string& text) {
    return Next(text);
}

bool ScriptedAsk::AskOkCancel(const std::u16string& text, const std::u16string& okLabel) {
    {
        // The inner block gives the lock up before Next takes it again.
        std::lock_guard lock(mutex_);
        okLabels_.push_back(okLabel);
    }
    return Next(text);
}

std::vector<std::u16string> ScriptedAsk::texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

std::vector<std::u16string> ScriptedAsk::okLabels() const {
    std::lock_guard lock(mutex_);
    return okLabels_;
}

void RecordingWindow::Add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
}

void RecordingWindow::NewVersion(int32_t forced) {
    Add("NewVersion:" + std::to_string(forced));
}

// The length is stored before the event is recorded, so a test that waited for DownloadBegin reads
// the right length. The callback comes last and without the lock.
void RecordingWindow::DownloadBegin(const std::u16string& contentLength, const std::string&) {
    {
        std::lock_guard lock(mutex_);
        contentLength_ = contentLength;
    }
    Add("DownloadBegin");
    if (onDownloadBegin) {
        onDownloadBegin();
    }
}

void RecordingWindow::MinimizeWindow() {
    Add("Minimize");
}

void RecordingWindow::FinishUpdateRun() {
    Add("Finish");
}

std::vector<std::string> RecordingWindow::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::u16string RecordingWindow::contentLength() const {
    std::lock_guard lock(mutex_);
    return contentLength_;
}

bool RecordingWindow::WaitFor(const std::string& event, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The whole history is searched, so an event that came before the call counts as well.
    return changed_.wait_for(lock, timeout, [&] {
        return std::find(events_.begin(), events_.end(), event) != events_.end();
    });
}

void FakeTray::Add(const QIcon&, const QString& tip) {
    shown = true;
    ++adds;
    tips.push_back(tip);
}

void FakeTray::ShowBalloon(const QString& title, const QString& text, int msecs) {
    balloons.push_back(title + "|" + text + "|" + QString::number(msecs));
}

SigningKey MakeSigningKey() {
    SigningKey key;
    key.pem = bd::sys::GenerateSigningKeyPem();
    key.publicKey = bd::sys::PublicKeyText(key.pem);
    return key;
}

UpdaterWorld::UpdaterWorld() : key(MakeSigningKey()) {
    service.Set("apk.packageFolder", packages_.path().string());
    if (!service.Start()) {
        throw std::runtime_error("the classroom service does not start");
    }
    settings.appsServer = service.BaseUrl();
    settings.signerKeys = key.publicKey;
    settings.downloadRetryDelayMs = 10;
    settings.closeWaitMs = 5000;
    std::filesystem::create_directories(updateFolder());
}

UpdaterWorld::~UpdaterWorld() {
    mainProgram_.reset();
    service.Stop();
}

void UpdaterWorld::InstallMainProgram() {
    std::filesystem::copy_file(StandInProgram(), Path("Brightdesk"),
                               std::filesystem::copy_options::overwrite_existing);
}

StandIn& UpdaterWorld::StartMainProgram() {
    InstallMainProgram();
    mainProgram_ = std::make_unique<StandIn>(Path("Brightdesk"), mainLog());
    return *mainProgram_;
}

// `size` is the length before signing and only pads: a script that is longer already is not cut.
// The noise follows exit 0, so the shell never runs it, and the seed is the size, so equal sizes
// give equal padding. A null signer returns the script unsigned.
std::string UpdaterWorld::MakePackage(size_t size, const SigningKey* signer,
                                      const std::string& interpreter) {
    // The script writes to a .tmp name and moves it, so that whoever sees the marker sees it
    // complete.
    std::string script = "#!" + interpreter + "\nif grep -q close '" + mainLog() +
                         "' 2>/dev/null; then state=closed-first; else state=started; fi\n"
                         "echo \"$state\" > '" +
                         marker() + ".tmp' && mv '" + marker() + ".tmp' '" + marker() +
                         "'\nexit 0\n";
    std::mt19937 random(static_cast<unsigned>(size));
    while (script.size() < size) {
        script.push_back(static_cast<char>(random()));
    }
    const std::string unsigned_ = packages_.str() + "unsigned.run";
    std::ofstream(unsigned_, std::ios::binary | std::ios::trunc) << script;
    if (signer == nullptr) {
        return script;
    }
    const std::string signed_ = packages_.str() + "signed.run";
    if (!bd::sys::SignPackage(unsigned_, signed_, signer->pem)) {
        throw std::runtime_error("signing failed");
    }
    return ReadFile(signed_);
}

std::string UpdaterWorld::PackageUrl() const {
    return classroom::PackageUrl(service, "BrightdeskSetup.run", ".run");
}

void UpdaterWorld::Publish(const std::string& package, const std::string& version, int forced,
                           const std::string& name) {
    std::ofstream(packages_.str() + name + ".run", std::ios::binary | std::ios::trunc) << package;
    service.Set("apk.version", version);
    service.Set("apk.isForcedUpdate", std::to_string(forced));
    service.Set("apk.name", name);
}

void UpdaterWorld::WriteUpdateIni() {
    std::ofstream(Path("Update.ini"), std::ios::binary | std::ios::trunc)
        << "[Config]\r\nUrl=" << service.BaseUrl() << classroom::kApkInfoPath
        << "?apkid=tarnwickhall\r\n\r\n";
}

void UpdaterWorld::WriteServiceIni(const std::string& moreLines) {
    std::ofstream(Path("Service.ini"), std::ios::binary | std::ios::trunc)
        << "[Servers]\r\nApps=" << service.BaseUrl() << "\r\n"
        << "[Update]\r\nSignerKeys=" << key.publicKey << "\r\n"
        << moreLines;
}

int UpdaterWorld::Decide(bd::updater::UpdateJob& job, bd::updater::IAsk& ask,
                         const std::u16string& commandLine) {
    return bd::updater::RunUpdateCheck(job, settings, ask, commandLine);
}

// The worker's function is called directly, so it has run to its end when this returns.
void UpdaterWorld::RunWorker(bd::updater::UpdateJob& job, bd::updater::IAsk& ask,
                             bd::updater::IUpdateWindow& window) {
    bd::updater::WorkerContext ctx{job, settings, ask, window};
    bd::updater::DownloadThread(ctx);
}

}  // namespace bdtest
