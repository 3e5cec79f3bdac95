// The dialog's workers (activity starters, the sign-ins, the sign-in finish).
// They are not waited for while the program runs; the ones that have ended
// are reaped at the next start. At its end the owner calls off their web
// requests and waits for the rest, so no worker outlives the dialog it
// reports to, nor libcurl's global state.
#pragma once

#include <functional>

#include "platform/sys/joined_threads.h"
#include "platform/sys/transfer_cancel.h"

class CWorkerThreads {
public:
    CWorkerThreads() = default;
    // Calls off and waits for every worker.
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Starts one worker; false when no thread could be started.
    bool Start(std::function<void()> work);
    // Ends the web requests of every worker, running or started later, within
    // about a second (see TransferCancel); does not wait.
    void CancelAll();
    // Waits for every worker started so far.
    void JoinAll();
    // Workers that have not ended yet.
    size_t Running() const;

private:
    TransferCancel cancel_;
    bd::sys::JoinedThreads threads_;
};
