// Calling off a thread's web requests from another thread. A worker runs
// under a TransferCancel (TransferCancelScope); every transfer it starts
// meanwhile looks at the flag in libcurl's progress callback, which libcurl
// calls at least about once a second even while nothing arrives, and ends as
// a failed transfer soon after the flag is set. That second is the bound on
// how long a worker blocked in a request keeps whoever waits for it.
#pragma once

#include <curl/curl.h>

#include <atomic>

class TransferCancel {
public:
    void Cancel() { cancelled_.store(true); }
    void Reset() { cancelled_.store(false); }
    bool Cancelled() const { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
};

// Binds a flag to the calling thread for the scope's life; scopes nest.
class TransferCancelScope {
public:
    explicit TransferCancelScope(const TransferCancel& cancel);
    ~TransferCancelScope();
    TransferCancelScope(const TransferCancelScope&) = delete;
    TransferCancelScope& operator=(const TransferCancelScope&) = delete;

private:
    const TransferCancel* previous_;
};

// True when the calling thread runs under a flag that is set: its last
// failed request may have been called off rather than have failed.
bool TransferCalledOff();

// Lets the calling thread's flag end the handle's transfer (nothing to do on
// a thread without one). The handle must be performed on this thread. False
// when libcurl refuses the options.
bool WatchTransferCancel(CURL* handle);
