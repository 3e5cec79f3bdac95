#include "classlink/link_worker.h"

#include <sys/socket.h>

#include <exception>
#include <list>
#include <system_error>
#include <thread>

#include "classlink/link_core.h"
#include "classlink/socket_io.h"

namespace bd::classlink {
namespace {

// Every send worker of the process, kept until it has been joined. A worker
// may outlive its pass and its link, never the program: EndAll joins them.
// Never destroyed itself, so a worker ending late always finds it.
class WorkerRegistry {
public:
    struct Entry {
        std::thread thread;
        int socket = -1;
        bool ownsSocket = false;
        bool done = false;
    };

    // Starts `body` on a thread of its own; false when none can be had.
    template <class Body>
    bool Start(int socket, bool ownsSocket, Body body) {
        Reap();
        std::lock_guard lock(mutex_);
        auto entry = entries_.insert(entries_.end(), Entry{{}, socket, ownsSocket, false});
        try {
            entry->thread = std::thread(std::move(body), &*entry);
        } catch (const std::system_error&) {
            entries_.erase(entry);
            return false;
        }
        ++running_;
        return true;
    }

    // The worker's last step: an owned socket is closed under the lock, so
    // EndAll never shuts down a descriptor number that was handed on.
    void Finish(Entry& entry) {
        std::lock_guard lock(mutex_);
        if (entry.ownsSocket) {
            CloseSocket(entry.socket);
        }
        entry.done = true;
        if (--running_ == 0) {
            idle_.notify_all();
        }
    }

    bool WaitIdle(std::chrono::milliseconds limit) {
        bool idle = false;
        {
            std::unique_lock lock(mutex_);
            idle = idle_.wait_for(lock, limit, [this] { return running_ == 0; });
        }
        Reap();
        return idle;
    }

    void EndAll() {
        std::unique_lock lock(mutex_);
        for (const Entry& entry : entries_) {
            if (!entry.done) {
                // Its frame cannot go out any more; the send fails at once.
                ::shutdown(entry.socket, SHUT_RDWR);
            }
        }
        idle_.wait(lock, [this] { return running_ == 0; });
        lock.unlock();
        Reap();
    }

private:
    void Reap() {
        std::list<Entry> ended;
        {
            std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end();) {
                auto next = std::next(it);
                if (it->done) {
                    ended.splice(ended.end(), entries_, it);
                }
                it = next;
            }
        }
        for (Entry& entry : ended) {
            entry.thread.join();
        }
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    std::list<Entry> entries_;
    int running_ = 0;
};

WorkerRegistry& Workers() {
    static auto* workers = new WorkerRegistry;
    return *workers;
}

}  // namespace

void SendPass::Started() {
    std::lock_guard lock(mutex_);
    ++running_;
}

void SendPass::Finished() {
    std::lock_guard lock(mutex_);
    if (--running_ == 0) {
        ended_.notify_all();
    }
}

bool SendPass::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, deadline, [this] { return running_ == 0; });
}

bool StartClientCmdThread(std::unique_ptr<LinkCmdContext> context) {
    const std::shared_ptr<SendPass> pass = context->pass;
    const int socket = context->socket;
    const bool ownsSocket = context->closeSocket;
    pass->Started();
    const bool started =
        Workers().Start(socket, ownsSocket,
                        [context = std::move(context), pass](WorkerRegistry::Entry* entry) mutable {
                            ClientCmdThread(std::move(context));
                            Workers().Finish(*entry);
                            pass->Finished();
                        });
    if (!started) {
        pass->Finished();
        if (ownsSocket) {
            CloseSocket(socket);
        }
    }
    return started;
}

int ClientCmdThread(std::unique_ptr<LinkCmdContext> context) {
    try {
        context->link->DispatchClientCmd(context->socket, context->cmd);
    } catch (const std::exception&) {
        // Only memory can run out here; the device simply keeps its status.
    }
    return 0;
}

bool WaitForAllSendWorkers(std::chrono::milliseconds limit) {
    return Workers().WaitIdle(limit);
}

void EndAllSendWorkers() {
    Workers().EndAll();
}

}  // namespace bd::classlink
