// The installer package download over libcurl, shared by both programs: one GET with an optional
// range, the final answer's status and headers handed over as soon as they have arrived (before the
// body), the body in pieces of at most 8 KiB, a cancel flag that stops it at once, and an end to a
// transfer that has gone quiet.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

struct DownloadResponse {
    long status = 0;
    std::optional<std::string> contentLength;  // the header's text, when there is one
    std::optional<int64_t> contentRangeStart;  // first byte of a Content-Range answer
};

class IDownloadSink {
public:
    virtual ~IDownloadSink() = default;
    // The final answer (after redirects) is known; false stops the download.
    virtual bool Begin(const DownloadResponse& response) = 0;
    // One piece of the body; false stops the download.
    virtual bool Write(const char* data, size_t size) = 0;
};

// A connected transfer that receives no byte for this long has failed: a
// server that holds the connection open but sends nothing must not hold the
// download for ever.
inline constexpr int kPackageStallTimeoutMs = 30000;

struct DownloadRequest {
    std::string url;
    int64_t rangeFrom = -1;  // "Range: bytes=<rangeFrom>-" when >= 0
    std::string userAgent;
    std::string caFile;
    long connectTimeoutMs = 20000;
    int connectRetries = 3;  // further tries when the connection cannot be made
    int retryDelayMs = 1000;
    long stallTimeoutMs = kPackageStallTimeoutMs;
    const std::atomic<bool>* cancel = nullptr;
};

enum class DownloadResult {
    Completed,     // the whole body arrived
    Cancelled,     // the cancel flag was set
    Stopped,       // the sink said stop in Begin or Write
    NetworkError,  // no connection, a cut connection, a bad URL
    Stalled,       // connected, but no byte arrived for stallTimeoutMs
};

// libcurl's global start belongs to the caller (main()'s CurlGlobalScope or
// the updater's own).
DownloadResult RunDownload(const DownloadRequest& request, IDownloadSink& sink);

// True for an absolute http or https URL with a host.
bool IsDownloadUrl(const std::string& url);
