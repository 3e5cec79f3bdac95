// HttpGet: the updater's GET of the version query over libcurl.
#pragma once

#include <atomic>
#include <string>

namespace bd::updater {

struct HttpGetOptions {
    long connectTimeoutMs = 20000;
    long totalTimeoutMs = 60000;  // a stalled server cannot hold the updater for ever
    std::string caFile;           // extra CA bundle (empty: the system store)
};

// 0 with `response` holding the body of a 200 answer; -1 on any failure (each
// written to the debug output). Redirects are followed, over http and https only.
// `useCookieFile` reads the cookie file in the private temp folder; `cancel`,
// when set, stops the transfer; a non-empty `header` is sent as one header line.
// An answer over the cap (common/answer_cap.h) stops the transfer and comes
// back cut to one byte over it, for the reader to refuse.
int HttpGet(std::string& response, bool useCookieFile, const std::atomic<bool>* cancel,
            const std::string& url, const std::string& header, const HttpGetOptions& options = {});

// The cookie file of the version query ("" when there is no private temp folder).
std::string CookieFilePath();

}  // namespace bd::updater
