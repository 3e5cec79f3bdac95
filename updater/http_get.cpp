#include "updater/http_get.h"

#include <curl/curl.h>

#include <memory>

#include "common/answer_cap.h"
#include "platform/sys/private_temp.h"
#include "updater/curl_global.h"
#include "updater/diagnostics.h"

namespace bd::updater {
namespace {

struct CurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Sink {
    std::string* body;
    const std::atomic<bool>* cancel;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->cancel != nullptr && sink->cancel->load()) {
        return 0;
    }
    return AppendAnswerPiece(*sink->body, data, size * count) ? size * count : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    return sink->cancel != nullptr && sink->cancel->load() ? 1 : 0;
}

}  // namespace

std::string CookieFilePath() {
    static const std::string path = [] {
        std::string folder = bd::sys::PrivateTempFolder();
        return folder.empty() ? std::string() : folder + "c110_fysd18x.tmp";
    }();
    return path;
}

namespace {

int Get(std::string& response, bool useCookieFile, const std::atomic<bool>* cancel,
        const std::string& url, const std::string& header, const HttpGetOptions& options) {
    if (url.empty()) {
        UpdaterDebug("url is null!\r\n");
        return -1;
    }
    EnsureCurlGlobal();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        UpdaterDebug("curl_easy_init failed! url:[%s]\r\n", url.c_str());
        return -1;
    }
    std::string body;
    Sink sink{&body, cancel};
    std::unique_ptr<curl_slist, SlistFree> headers;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (!header.empty()) {
        headers.reset(curl_slist_append(nullptr, header.c_str()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }
    if (useCookieFile && !CookieFilePath().empty()) {
        curl_easy_setopt(h, CURLOPT_COOKIEFILE, CookieFilePath().c_str());
    }
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    if (!options.caFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    }
    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // An answer cut at the cap has arrived: the reader refuses it.
    if (code != CURLE_OK && !TransferStoppedAtCap(code, body)) {
        UpdaterDebug("curl_easy_perform failed! url:[%s] errcod:[%d] errinfo:[%s]\r\n", url.c_str(),
                     static_cast<int>(code), curl_easy_strerror(code));
        return -1;
    }
    if (status != 200) {
        UpdaterDebug("curl_easy_getinfo failed! url:[%s] errcod:[%d] errinfo:[%s]\r\n", url.c_str(),
                     static_cast<int>(status), curl_easy_strerror(CURLE_OK));
        return -1;
    }
    response = std::move(body);
    return 0;
}

}  // namespace

int HttpGet(std::string& response, bool useCookieFile, const std::atomic<bool>* cancel,
            const std::string& url, const std::string& header, const HttpGetOptions& options) {
    try {
        return Get(response, useCookieFile, cancel, url, header, options);
    } catch (...) {
        UpdaterDebug("exception unkonwn! url:[%s]\r\n", url.c_str());
        return -1;
    }
}

}  // namespace bd::updater
