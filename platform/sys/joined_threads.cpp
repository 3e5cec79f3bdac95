/*
 * Runs work on threads whose entries stay in one mutex-guarded list until they are joined. Each
 * thread marks its entry done after its work; Start first joins the marked ones, while JoinAll
 * takes the whole list and waits. Both join outside the lock.
 */
#include "platform/sys/joined_threads.h"

#include <system_error>

namespace bd::sys {

bool JoinedThreads::Start(std::function<void()> work) {
    Reap();
    auto entry = std::make_unique<Thread>();
    // The thread writes done through this pointer; the entry keeps its address while its
    // unique_ptr moves between lists, and is freed only after the join.
    Thread* raw = entry.get();
    try {
        entry->thread = std::thread([raw, work = std::move(work)] {
            work();
            raw->done = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    std::lock_guard lock(mutex_);
    threads_.push_back(std::move(entry));
    return true;
}

void JoinedThreads::JoinAll() {
    std::list<std::unique_ptr<Thread>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(threads_);
    }
    for (auto& entry : all) {
        if (entry->thread.joinable()) {
            entry->thread.join();
        }
    }
}

size_t JoinedThreads::Running() const {
    std::lock_guard lock(mutex_);
    size_t running = 0;
    for (const auto& entry : threads_) {
        running += entry->done ? 0 : 1;
    }
    return running;
}

void JoinedThreads::Reap() {
    std::list<std::unique_ptr<Thread>> ended;
    {
        std::lock_guard lock(mutex_);
        for (auto it = threads_.begin(); it != threads_.end();) {
            if ((*it)->done) {
                ended.push_back(std::move(*it));
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& entry : ended) {
        entry->thread.join();
    }
}

}  // namespace bd::sys
