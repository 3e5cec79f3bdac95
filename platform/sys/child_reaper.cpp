#include "platform/sys/child_reaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace bd::sys {
namespace {

class ChildReaper {
public:
    ChildReaper() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~ChildReaper() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Wake();
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const Child& child : children_) {
            if (child.fd >= 0) {
                ::close(child.fd);
            }
        }
        if (wake_ >= 0) {
            ::close(wake_);
        }
    }
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    void Add(pid_t pid) {
        // A process descriptor says when the child ends; without one (an old
        // kernel) the list is looked at once a second.
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        std::lock_guard lock(mutex_);
        children_.push_back({pid, fd});
        if (!thread_.joinable() && wake_ >= 0) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // Nobody reaps it now; it goes with our own end.
            }
        }
        Wake();
    }

private:
    struct Child {
        pid_t pid;
        int fd;
    };

    void Wake() const {
        const std::uint64_t one = 1;
        if (wake_ >= 0) {
            (void)::write(wake_, &one, sizeof(one));
        }
    }

    void Run() {
        for (;;) {
            std::vector<pollfd> fds{{wake_, POLLIN, 0}};
            bool blind = false;
            {
                std::lock_guard lock(mutex_);
                if (stop_) {
                    return;
                }
                // Collect those that have ended, keep waiting for the rest.
                std::vector<Child> running;
                for (const Child& child : children_) {
                    const pid_t ended = ::waitpid(child.pid, nullptr, WNOHANG);
                    if (ended == child.pid || (ended < 0 && errno == ECHILD)) {
                        if (child.fd >= 0) {
                            ::close(child.fd);
                        }
                        continue;
                    }
                    running.push_back(child);
                    if (child.fd >= 0) {
                        fds.push_back({child.fd, POLLIN, 0});
                    } else {
                        blind = true;
                    }
                }
                children_.swap(running);
            }
            if (::poll(fds.data(), fds.size(), blind ? 1000 : -1) > 0 && fds[0].revents != 0) {
                std::uint64_t count = 0;
                (void)::read(wake_, &count, sizeof(count));
            }
        }
    }

    const int wake_;
    std::mutex mutex_;
    std::vector<Child> children_;
    bool stop_ = false;
    std::thread thread_;
};

ChildReaper& Reaper() {
    static ChildReaper reaper;
    return reaper;
}

}  // namespace

void ReapWhenEnded(pid_t pid) {
    Reaper().Add(pid);
}

}  // namespace bd::sys
