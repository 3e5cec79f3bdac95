#include "platform/sys/curl_policy.h"

#include "platform/sys/transfer_cancel.h"

bool ApplyCurlPolicy(CURL* handle, const TransferLimits& limits, const std::string& caFile) {
    bool ok = true;
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
    set(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    // libcurl follows redirects without end by default: a server answering
    // each request with a redirect would hold a request for its whole time.
    set(curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!caFile.empty()) {
        // Replaces the built-in bundle only; the built-in CA folder (the
        // system store) stays in use beside it.
        set(curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str()));
    }
    set(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(limits.connect.count())));
    set(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count())));
    return ok && WatchTransferCancel(handle);
}
