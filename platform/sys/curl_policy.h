// The one libcurl handle policy of the programs: every handle speaks HTTP/1.1
// (header names keep the case the server sent), only http and https (redirects
// too, at most kMaxRedirects of them), no signals (worker threads), TLS peer
// and host checks against the system store plus an optional extra CA file,
// bounded connect and total times, and an end on the calling thread's
// TransferCancel. libcurl's global init belongs to main(): see CurlGlobalScope.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHeaderLines = std::unique_ptr<curl_slist, CurlSlistDeleter>;

inline constexpr long kMaxRedirects = 10;

struct TransferLimits {
    std::chrono::milliseconds connect{20000};
    std::chrono::milliseconds total{20000};
};

// Sets the policy's options on a fresh handle. `caFile` empty: the system
// store alone. False when libcurl refuses one of them.
bool ApplyCurlPolicy(CURL* handle, const TransferLimits& limits, const std::string& caFile);

// libcurl's process-wide start and end. Each program's main() holds one for
// its whole run, created before any thread starts a transfer and destroyed
// after the last one has ended.
class CurlGlobalScope {
public:
    CurlGlobalScope() : ok_(curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK) {}
    ~CurlGlobalScope() {
        if (ok_) {
            curl_global_cleanup();
        }
    }
    CurlGlobalScope(const CurlGlobalScope&) = delete;
    CurlGlobalScope& operator=(const CurlGlobalScope&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};
