// The send workers: one thread per socket per pass, waited for together up to
// the pass's time limit. A worker that is still sending then is left to finish
// its frame on its own; a half-sent frame would leave the device out of step.
// Each is joined all the same: once it has ended, or at the program's end
// (EndAllSendWorkers), which cuts what is still blocked.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace bd::classlink {

class CmdLinkCore;

// The workers one pass started and has not seen end.
class SendPass {
public:
    void Started();
    void Finished();
    // True when every started worker ended before the deadline.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
};

// Handed to one worker, which frees it.
struct LinkCmdContext {
    std::shared_ptr<CmdLinkCore> link;
    int cmd = 0;
    int socket = -1;
    bool closeSocket = false;  // the pass opened the socket; the worker closes it after its frame
    std::shared_ptr<SendPass> pass;
};

// Starts a worker thread for the context; false (and the socket closed when
// the context owns it) when no thread can be had.
bool StartClientCmdThread(std::unique_ptr<LinkCmdContext> context);

// The body of each worker: sends the context's command frame. Closing an
// owned socket and finishing the pass follow it.
int ClientCmdThread(std::unique_ptr<LinkCmdContext> context);

// Waits until no send worker of the process is running, for at most `limit`,
// and joins those that have ended.
bool WaitForAllSendWorkers(std::chrono::milliseconds limit);

// Ends every send worker of the process: the sockets of those still blocked
// are shut down (their frames cannot complete), then all are joined.
void EndAllSendWorkers();

}  // namespace bd::classlink
