#include "shell/dialog/worker_threads.h"

#include <system_error>

CWorkerThreads::~CWorkerThreads() {
    CancelAll();
    JoinAll();
}

bool CWorkerThreads::Start(std::function<void()> work) {
    Reap();
    auto worker = std::make_unique<Worker>();
    Worker* raw = worker.get();
    try {
        worker->thread = std::thread([raw, cancel = &cancel_, work = std::move(work)] {
            {
                TransferCancelScope scope(*cancel);
                work();
            }
            raw->done = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    std::lock_guard lock(mutex_);
    workers_.push_back(std::move(worker));
    return true;
}

void CWorkerThreads::CancelAll() {
    cancel_.Cancel();
}

void CWorkerThreads::JoinAll() {
    std::list<std::unique_ptr<Worker>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(workers_);
    }
    for (auto& worker : all) {
        if (worker->thread.joinable()) {
            worker->thread.join();
        }
    }
}

size_t CWorkerThreads::Running() const {
    std::lock_guard lock(mutex_);
    size_t running = 0;
    for (const auto& worker : workers_) {
        running += worker->done ? 0 : 1;
    }
    return running;
}

void CWorkerThreads::Reap() {
    std::list<std::unique_ptr<Worker>> ended;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->done) {
                ended.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : ended) {
        worker->thread.join();
    }
}
