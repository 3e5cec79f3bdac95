#include "common/package_download.h"

#include <curl/curl.h>
#include <strings.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/sys/curl_policy.h"
#include "platform/sys/debug_output.h"

namespace {

constexpr long kReadSize = 8192;

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct Transfer {
    using Clock = std::chrono::steady_clock;

    CURL* curl = nullptr;
    IDownloadSink* sink = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    DownloadResponse response;
    bool begun = false;
    bool stopped = false;
    bool redirected = false;  // the answer so far names a Location to follow
    bool connected = false;
    bool stalled = false;
    std::chrono::milliseconds stallLimit{kPackageStallTimeoutMs};
    Clock::time_point lastByte;

    bool Cancelled() const { return cancel != nullptr && cancel->load(); }

    bool BeginOnce() {
        if (!begun) {
            begun = true;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
            if (!sink->Begin(response)) {
                stopped = true;
                return false;
            }
        }
        return true;
    }

    // The end of one answer's headers: the answer that counts is the first one
    // that is neither interim nor a redirect libcurl goes on to follow.
    bool HeadersEnded() {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if ((status >= 100 && status < 200) || (status >= 300 && status < 400 && redirected)) {
            return true;
        }
        return BeginOnce();
    }
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool HeaderIs(std::string_view line, std::string_view name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           strncasecmp(line.data(), name.data(), name.size()) == 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->lastByte = Transfer::Clock::now();
    if (t->Cancelled()) {
        return 0;
    }
    if (t->begun) {
        return size * count;  // trailers of a chunked body
    }
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        t->response = DownloadResponse{};  // a new answer: a redirect's headers do not count
        t->redirected = false;
    } else if (Trim(line).empty()) {
        return t->HeadersEnded() ? size * count : 0;
    } else if (HeaderIs(line, "Location")) {
        t->redirected = !Trim(line.substr(9)).empty();
    } else if (HeaderIs(line, "Content-Length")) {
        t->response.contentLength = std::string(Trim(line.substr(15)));
    } else if (HeaderIs(line, "Content-Range")) {
        // "bytes <first>-<last>/<length>"
        std::string_view value = Trim(line.substr(14));
        if (value.size() > 6 && strncasecmp(value.data(), "bytes ", 6) == 0) {
            value.remove_prefix(6);
            int64_t first = 0;
            auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), first);
            if (err == std::errc() && end != value.data() + value.size() && *end == '-') {
                t->response.contentRangeStart = first;
            }
        }
    }
    return size * count;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->lastByte = Transfer::Clock::now();
    if (t->Cancelled() || !t->BeginOnce()) {
        return 0;
    }
    if (!t->sink->Write(data, size * count)) {
        t->stopped = true;
        return 0;
    }
    return size * count;
}

// The connection is made and the request about to go: from now on the server
// owes us bytes.
int OnConnected(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->connected = true;
    t->lastByte = Transfer::Clock::now();
    return CURL_PREREQFUNC_OK;
}

// libcurl calls it about once a second even while nothing arrives.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->Cancelled()) {
        return 1;
    }
    if (t->connected && Transfer::Clock::now() - t->lastByte > t->stallLimit) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

bool IsConnectFailure(CURLcode code) {
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
           code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_OPERATION_TIMEDOUT;
}

// Waits between tries; false when cancelled meanwhile.
bool WaitBeforeRetry(const DownloadRequest& request) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(request.retryDelayMs);
    while (std::chrono::steady_clock::now() < until) {
        if (request.cancel != nullptr && request.cancel->load()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return request.cancel == nullptr || !request.cancel->load();
}

}  // namespace

bool IsDownloadUrl(const std::string& url) {
    std::unique_ptr<CURLU, UrlFree> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
              (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0) &&
              host[0] != '\0';
    curl_free(scheme);
    curl_free(host);
    return ok;
}

DownloadResult RunDownload(const DownloadRequest& request, IDownloadSink& sink) {
    if (!IsDownloadUrl(request.url)) {
        return DownloadResult::NetworkError;
    }
    for (int attempt = 0;; ++attempt) {
        CurlHandle curl(curl_easy_init());
        if (!curl) {
            return DownloadResult::NetworkError;
        }
        Transfer t;
        t.curl = curl.get();
        t.sink = &sink;
        t.cancel = request.cancel;
        t.stallLimit = std::chrono::milliseconds(
            request.stallTimeoutMs > 0 ? request.stallTimeoutMs : kPackageStallTimeoutMs);
        CurlHeaderLines headers(curl_slist_append(nullptr, "Accept: */*"));
        CURL* h = curl.get();
        curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        if (request.rangeFrom >= 0) {
            const std::string range = std::to_string(request.rangeFrom) + "-";
            curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
        }
        if (!request.userAgent.empty()) {
            curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.c_str());
        }
        if (!request.caFile.empty()) {
            curl_easy_setopt(h, CURLOPT_CAINFO, request.caFile.c_str());
        }
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
        curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReadSize);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's own answer
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnWrite);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, OnConnected);
        curl_easy_setopt(h, CURLOPT_PREREQDATA, &t);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

        const CURLcode code = curl_easy_perform(h);
        if (t.Cancelled()) {
            return DownloadResult::Cancelled;
        }
        if (t.stalled) {
            bd::sys::DebugPrintf("RunDownload() | %s: no byte for %lld ms\r\n", request.url.c_str(),
                                 static_cast<long long>(t.stallLimit.count()));
            return DownloadResult::Stalled;
        }
        if (t.stopped) {
            return DownloadResult::Stopped;
        }
        if (code == CURLE_OK) {
            // An empty body never reached the write callback.
            return t.BeginOnce() ? DownloadResult::Completed : DownloadResult::Stopped;
        }
        bd::sys::DebugPrintf("RunDownload() | %s: %s\r\n", request.url.c_str(),
                             curl_easy_strerror(code));
        if (t.begun || !IsConnectFailure(code) || attempt >= request.connectRetries) {
            return DownloadResult::NetworkError;
        }
        if (!WaitBeforeRetry(request)) {
            return DownloadResult::Cancelled;
        }
    }
}
