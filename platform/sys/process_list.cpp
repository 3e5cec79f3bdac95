#include "platform/sys/process_list.h"

#include <poll.h>
#include <signal.h>
// glibc 2.36's header lacks the C++ linkage guards.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace bd::sys {
namespace {

using Clock = std::chrono::steady_clock;

// A process held by its pidfd; closes it at the end.
class HeldProcess {
public:
    explicit HeldProcess(int fd) : fd_(fd) {}
    ~HeldProcess() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    HeldProcess(HeldProcess&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;
    HeldProcess& operator=(HeldProcess&&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string WithoutDeletedMark(std::string path) {
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() &&
        path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
        path.resize(path.size() - kDeleted.size());
    }
    return path;
}

std::string NormalFolder(const std::string& folder) {
    if (folder.empty()) {
        return folder;
    }
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    std::string text = ec ? folder : canonical.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

bool Matches(pid_t pid, const ProcessFilter& filter, const std::string& folder) {
    std::string procDir = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (stat(procDir.c_str(), &st) != 0 || st.st_uid != geteuid()) {
        return false;
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink(procDir + "/exe", ec);
    if (ec) {
        return false;
    }
    std::filesystem::path path = WithoutDeletedMark(exe.string());
    if (path.filename().string() != filter.executableName) {
        return false;
    }
    return folder.empty() || path.parent_path().string() == folder;
}

std::vector<pid_t> Scan(const ProcessFilter& filter, const std::string& folder) {
    std::vector<pid_t> found;
    if (filter.executableName.empty()) {
        return found;
    }
    std::error_code ec;
    const pid_t self = getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        pid_t pid = 0;
        auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (err != std::errc() || end != name.data() + name.size() || pid <= 0 || pid == self) {
            continue;
        }
        if (Matches(pid, filter, folder)) {
            found.push_back(pid);
        }
    }
    return found;
}

// pidfds of the matching processes, each checked again after it was opened so
// that the fd surely names the process that matched.
std::vector<HeldProcess> Hold(const ProcessFilter& filter) {
    const std::string folder = NormalFolder(filter.folder);
    std::vector<HeldProcess> held;
    for (pid_t pid : Scan(filter, folder)) {
        int fd = pidfd_open(pid, 0);
        if (fd < 0) {
            continue;
        }
        HeldProcess process(fd);
        if (Matches(pid, filter, folder)) {
            held.push_back(std::move(process));
        }
    }
    return held;
}

// Waits until every held process has ended; false on time-out.
bool WaitAll(const std::vector<HeldProcess>& held, Clock::time_point deadline) {
    std::vector<pollfd> fds;
    for (const auto& process : held) {
        fds.push_back(pollfd{process.fd(), POLLIN, 0});
    }
    size_t alive = fds.size();
    while (alive > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        int n = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR) {
            return false;
        }
        for (auto& pfd : fds) {
            if (pfd.fd >= 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                pfd.fd = -1;  // poll skips negative fds
                --alive;
            }
        }
    }
    return true;
}

void SignalAll(const std::vector<HeldProcess>& held, int signal) {
    for (const auto& process : held) {
        pidfd_send_signal(process.fd(), signal, nullptr, 0);
    }
}

int CountEnded(const std::vector<HeldProcess>& held) {
    int ended = 0;
    for (const auto& process : held) {
        pollfd pfd{process.fd(), POLLIN, 0};
        if (poll(&pfd, 1, 0) > 0) {
            ++ended;
        }
    }
    return ended;
}

}  // namespace

std::vector<pid_t> FindProcesses(const ProcessFilter& filter) {
    return Scan(filter, NormalFolder(filter.folder));
}

int EndProcesses(const ProcessFilter& filter, std::chrono::milliseconds grace) {
    std::vector<HeldProcess> held = Hold(filter);
    if (held.empty()) {
        return 0;
    }
    SignalAll(held, SIGTERM);
    if (!WaitAll(held, Clock::now() + grace)) {
        SignalAll(held, SIGKILL);
        WaitAll(held, Clock::now() + grace);
    }
    return CountEnded(held);
}

bool WaitForProcessesToEnd(const ProcessFilter& filter, std::chrono::milliseconds timeout) {
    return WaitAll(Hold(filter), Clock::now() + timeout);
}

}  // namespace bd::sys
