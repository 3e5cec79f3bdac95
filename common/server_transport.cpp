// CServerInterface: the instance, the two request primitives, header and
// cookie capture, and the error text.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/answer_cap.h"
#include "common/own_address.h"
#include "common/process_objects.h"
#include "common/server_interface.h"
#include "common/service_settings.h"
#include "common/url_query.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/private_temp.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"

thread_local std::wstring CServerInterface::errorText;

namespace {

struct ProfileOptions {
    enum class Line { None, ShortAgent, LongAgent } headerLine;
    bool readCookieFile;
    bool followRedirects;
    bool writeCookieJar;
};

ProfileOptions OptionsOfProfile(int profile) {
    using Line = ProfileOptions::Line;
    switch (profile) {
        case 1:
            return {Line::ShortAgent, true, true, false};
        case 34:
            return {Line::LongAgent, true, true, true};
        case 30:
        case 31:
        case 32:
        case 33:
            return {Line::None, true, false, false};
        default:
            return {Line::None, false, true, false};
    }
}

}  // namespace

CServerInterface& CServerInterface::GetInstance() {
    static CServerInterface instance;
    return instance;
}

CServerInterface::CServerInterface() {
    bd::sys::ProgramFolder();
    log.InitLogDir();
    log.SetLogFileName(L"ServerInter.txt");
    std::string temp = bd::sys::PrivateTempFolder();
    if (!temp.empty()) {
        cookieFilePath = temp + "cz9h2k18t.tmp";
    }
}

void CServerInterface::SetTimeLimits(TransferLimits limits) {
    std::lock_guard lock(optionsMutex_);
    limits_ = limits;
}

TransferLimits CServerInterface::Limits() const {
    std::lock_guard lock(optionsMutex_);
    return limits_;
}

void CServerInterface::SetOwnAddressLookup(OwnAddressLookup lookup) {
    std::lock_guard lock(optionsMutex_);
    ownAddressLookup_ = std::move(lookup);
}

std::optional<std::string> CServerInterface::LookUpOwnAddress() const {
    OwnAddressLookup lookup;
    {
        std::lock_guard lock(optionsMutex_);
        lookup = ownAddressLookup_;
    }
    return lookup ? lookup() : OwnIPv4Address();
}

void CServerInterface::SetErrorText(std::wstring text) {
    errorText = std::move(text);
}

std::string CServerInterface::GetErrorInfo() const {
    return WideToAnsi(errorText);
}

bool CServerInterface::JsonHasBool(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return false;
    }
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsBool();
}

bool CServerInterface::JsonHasString(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return false;
    }
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString();
}

size_t CServerInterface::WriteResponseData(char* data, size_t size, size_t count, void* target) {
    auto* record = static_cast<ResponseData*>(target);
    if (!AppendAnswerPiece(record->text, data, size * count)) {
        return 0;
    }
    record->count += size * count;
    return size * count;
}

size_t CServerInterface::getResponseInfo(char* data, size_t size, size_t count, void* target) {
    return AppendAnswerPiece(*static_cast<std::string*>(target), data, size * count) ? size * count
                                                                                     : 0;
}

CurlHandle CServerInterface::OpenHandle(const std::string& url,
                                        const ServiceSettings& settings) const {
    CurlHandle handle(curl_easy_init());
    if (!handle) {
        return handle;
    }
    if (!ApplyCurlPolicy(handle.get(), Limits(), settings.caFile) ||
        curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str()) != CURLE_OK) {
        handle.reset();
    }
    return handle;
}

void CServerInterface::PrepareCookieJar() const {
    if (cookieFilePath.empty()) {
        return;
    }
    int fd = ::open(cookieFilePath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

void CServerInterface::SealCookieJar() const {
    if (!cookieFilePath.empty()) {
        ::chmod(cookieFilePath.c_str(), 0600);
    }
}

int CServerInterface::HttpRequest(const std::string& url, int profile, std::string& body,
                                  int& httpStatus) {
    httpStatus = 0;
    const std::string shown = MaskQueryValues(url);
    try {
        auto settings = CurrentServiceSettings();
        CurlHandle handle = OpenHandle(url, *settings);
        if (!handle) {
            log.WriteLog("curl_easy_init failed! url:[%s]\r\n", shown.c_str());
            return kWebErrTransfer;
        }
        CURL* h = handle.get();
        ResponseData received;
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CServerInterface::WriteResponseData);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);

        ProfileOptions options = OptionsOfProfile(profile);
        std::string line;
        if (options.headerLine == ProfileOptions::Line::ShortAgent) {
            line = settings->shortUserAgent;
        } else if (options.headerLine == ProfileOptions::Line::LongAgent) {
            line = settings->LongUserAgent();
        }
        CurlHeaderLines lines;
        if (!line.empty()) {
            lines.reset(curl_slist_append(nullptr, line.c_str()));
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, lines.get());
        }
        if (options.readCookieFile && !cookieFilePath.empty()) {
            curl_easy_setopt(h, CURLOPT_COOKIEFILE, cookieFilePath.c_str());
        }
        if (options.writeCookieJar && !cookieFilePath.empty()) {
            PrepareCookieJar();
            curl_easy_setopt(h, CURLOPT_COOKIEJAR, cookieFilePath.c_str());
        }
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);

        CURLcode code = curl_easy_perform(h);
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        httpStatus = static_cast<int>(status);
        handle.reset();  // writes the jar
        if (options.writeCookieJar) {
            SealCookieJar();
        }
        if (code != CURLE_OK && !TransferStoppedAtCap(code, received.text)) {
            log.WriteLog("curl_easy_perform failed! url:[%s] errcod:[%d] errinfo:[%s]\r\n",
                         shown.c_str(), static_cast<int>(code), curl_easy_strerror(code));
            return kWebErrTransfer;
        }
        if (status != 200) {
            log.WriteLog("curl_easy_getinfo failed! url:[%s] errcod:[%d] errinfo:[%s]\r\n",
                         shown.c_str(), httpStatus, curl_easy_strerror(CURLE_OK));
            return kWebErrTransfer;
        }
        body = std::move(received.text);
        return 0;
    } catch (...) {
        log.WriteLog("exception unkonwn! url:[%s]\r\n", shown.c_str());
        return kWebErrRequestException;
    }
}

bool CServerInterface::CurlGetRequest(const std::string& url, std::string& body,
                                      const std::string& headerLine, const std::string& userAgent,
                                      ResponseHeaders* headers, bool cookies) {
    auto settings = CurrentServiceSettings();
    CurlHandle handle = OpenHandle(url, *settings);
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    std::string headerText;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CServerInterface::getResponseInfo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CServerInterface::getResponseInfo);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &headerText);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    CurlHeaderLines lines;
    if (!headerLine.empty()) {
        lines.reset(curl_slist_append(nullptr, headerLine.c_str()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, lines.get());
    }
    if (!userAgent.empty()) {
        curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.c_str());
    }
    const bool jar = cookies && !cookieFilePath.empty();
    if (cookies) {
        curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
        if (jar) {
            PrepareCookieJar();
            curl_easy_setopt(h, CURLOPT_COOKIEJAR, cookieFilePath.c_str());
        }
    }

    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // An answer cut at the cap has arrived: it is its reader's to refuse.
    bool ok = (code == CURLE_OK || TransferStoppedAtCap(code, body)) && status == 200;
    if (ok && headers != nullptr) {
        long headerSize = 0;
        curl_easy_getinfo(h, CURLINFO_HEADER_SIZE, &headerSize);
        if (headerSize > 0) {
            ParseResponseHeaders(headerText.substr(0, static_cast<size_t>(headerSize)), *headers);
        }
    }
    handle.reset();  // writes the jar
    if (jar) {
        SealCookieJar();
    }
    if (!ok) {
        bd::sys::DebugPrintf("CurlGetRequest() | url:%s ResponseCode:%ld errorInfo:%s\n",
                             MaskQueryValues(url).c_str(), status, curl_easy_strerror(code));
    }
    return ok;
}

void CServerInterface::ParseResponseHeaders(const std::string& headerText,
                                            ResponseHeaders& headers) {
    size_t start = headerText.find("\r\n");
    if (start == std::string::npos) {
        return;
    }
    start += 2;
    size_t end;
    while ((end = headerText.find("\r\n", start)) != std::string::npos) {
        std::string line = headerText.substr(start, end - start);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        }
        start = end + 2;
    }
}

void CServerInterface::SaveResponseCookies(ResponseHeaders headers) {
    CookieRecords cookies;
    for (const auto& [name, value] : headers) {
        // Header names have no case (and HTTP/2 sends them in lower case).
        if (strcasecmp(name.c_str(), "Set-Cookie") == 0) {
            ParseSetCookie(value.c_str(), cookies);
        }
    }
    CookieMap.With([](CookieNameValueMap& map) { map.clear(); });
    CookieList.Replace(std::move(cookies));
}
