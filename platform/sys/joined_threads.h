// Threads that are not waited for while they run: those that have ended are
// joined at the next start, the others by JoinAll, at the latest when the
// owner goes. So none is ever left detached.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace bd::sys {

class JoinedThreads {
public:
    JoinedThreads() = default;
    ~JoinedThreads() { JoinAll(); }
    JoinedThreads(const JoinedThreads&) = delete;
    JoinedThreads& operator=(const JoinedThreads&) = delete;

    // Starts one thread; false when none could be started.
    bool Start(std::function<void()> work);
    // Waits for every thread started so far.
    void JoinAll();
    // Threads that have not ended yet.
    size_t Running() const;

private:
    struct Thread {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Reap();

    mutable std::mutex mutex_;
    std::list<std::unique_ptr<Thread>> threads_;
};

}  // namespace bd::sys
