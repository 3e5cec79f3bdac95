#include "classlink/link_worker.h"

#include <exception>
#include <system_error>
#include <thread>

#include "classlink/link_core.h"
#include "classlink/socket_io.h"

namespace bd::classlink {
namespace {

// Every worker of the process. Never destroyed: a worker may still end while
// the program's static objects go away.
class WorkerCount {
public:
    void Add(int delta) {
        std::lock_guard lock(mutex_);
        running_ += delta;
        if (running_ == 0) {
            idle_.notify_all();
        }
    }
    bool WaitIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    int running_ = 0;
};

WorkerCount& Workers() {
    static auto* workers = new WorkerCount;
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
    Workers().Add(1);
    try {
        std::thread(ClientCmdThread, std::move(context)).detach();
        return true;
    } catch (const std::system_error&) {
        pass->Finished();
        Workers().Add(-1);
        if (ownsSocket) {
            CloseSocket(socket);
        }
        return false;
    }
}

int ClientCmdThread(std::unique_ptr<LinkCmdContext> context) {
    try {
        context->link->DispatchClientCmd(context->socket, context->cmd);
    } catch (const std::exception&) {
        // Only memory can run out here; the device simply keeps its status.
    }
    if (context->closeSocket) {
        CloseSocket(context->socket);
    }
    std::shared_ptr<SendPass> pass = std::move(context->pass);
    context.reset();
    pass->Finished();
    pass.reset();
    Workers().Add(-1);
    return 0;
}

bool WaitForAllSendWorkers(std::chrono::milliseconds limit) {
    return Workers().WaitIdle(limit);
}

}  // namespace bd::classlink
