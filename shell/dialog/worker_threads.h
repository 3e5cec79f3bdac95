// The dialog's short-lived workers (activity starters, the sign-in finish).
// They are not waited for while the program runs; the ones that have ended
// are reaped at the next start, and the owner's end waits for the rest, so no
// worker outlives the dialog it reports to.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class CWorkerThreads {
public:
    CWorkerThreads() = default;
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Starts one worker; false when no thread could be started.
    bool Start(std::function<void()> work);
    // Waits for every worker started so far.
    void JoinAll();
    // Workers that have not ended yet.
    size_t Running() const;

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Reap();

    mutable std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> workers_;
};
