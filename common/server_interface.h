// The main program's one client of the classroom service's web servers: the
// sign-ins, the class end and the head-picture download. Every request is a
// GET and every answer it reads is UTF-8 JSON.
//
// No exception leaves the class: operations return result codes and leave a
// user-facing text that GetErrorInfo reads. That text is kept per thread, so
// a worker reads its own operation's text, never another thread's; call
// GetErrorInfo on the thread that ran the operation. Any number of threads may
// use the instance at once; each request has its own handle and buffers.
//
// libcurl's global init is not done here: each program's main() holds a
// CurlGlobalScope (platform/sys/curl_policy.h) for its whole run.
#pragma once

#include <rapidjson/document.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/log_file.h"
#include "common/login_store_cipher.h"
#include "platform/sys/curl_policy.h"

struct ServiceSettings;

// Failures of the by-profile request and of the download.
enum E_WebErrCode : int {
    kWebErrRequestException = 7,   // any other failure inside a by-profile request
    kWebErrTransfer = 9,           // the transfer failed, or the status was not 200
    kWebErrTargetNotOpen = 15,     // the download's target file does not open
    kWebErrDownloadException = 16  // any other failure of a download (a failed write too)
};

// (name, value) pairs of the answer's header lines, in the order received.
using ResponseHeaders = std::vector<std::pair<std::string, std::string>>;

// The QR login server's code: the text shown as the QR code and the two values
// it is watched with; each the answer's UTF-8 bytes as received.
struct QRCodeContentInfo {
    std::string enc;
    std::string qrId;
    std::string content;

    bool operator==(const QRCodeContentInfo&) const = default;
};

// One poll of the QR code's state.
struct QRCodeStatusInfo {
    bool signedIn = false;
    bool certified = false;
    std::wstring message;
    int state = 0;
    std::wstring fullName;
    std::string photoUrl;
    std::wstring headImagePath;  // set by the QR worker, never from the answer
    std::wstring uid;

    bool operator==(const QRCodeStatusInfo&) const = default;
};

class CServerInterface {
public:
    static CServerInterface& GetInstance();

    CServerInterface(const CServerInterface&) = delete;
    CServerInterface& operator=(const CServerInterface&) = delete;

    // --- Transport ---------------------------------------------------------

    // GET by profile: 1 short user agent, reads the cookie file; 34 long user
    // agent, reads and writes it; 30-33 reads it, no redirects; any other (the
    // class end uses 6) follows redirects with nothing else. 0 with the body on
    // status 200; 9 on a failed transfer or another status, 7 on any other
    // failure, the body then untouched. `httpStatus` is 0 when none arrived.
    int HttpRequest(const std::string& url, int profile, std::string& body, int& httpStatus);

    // GET with the body appended to `body`, an optional header line and user
    // agent; `headers` (may be null) receives the answer's header lines; with
    // `cookies` the cookie engine is on and writes the jar. True on status 200.
    // Both requests stop an answer at the cap (common/answer_cap.h): it comes
    // back cut to one byte over it, which every reader refuses.
    bool CurlGetRequest(const std::string& url, std::string& body, const std::string& headerLine,
                        const std::string& userAgent, ResponseHeaders* headers, bool cookies);

    // Replaces CookieList with the cookies of the Set-Cookie lines (name
    // compared without case) in one swap, and empties CookieMap.
    void SaveResponseCookies(ResponseHeaders headers);

    // Appends the header lines after the first line (the status line) to
    // `headers`: name before the first ':', value after it with its leading
    // blank. Lines without ':' are skipped. Never clears the list.
    static void ParseResponseHeaders(const std::string& headerText, ResponseHeaders& headers);

    // libcurl write callbacks: into a {text, byte count} record / a std::string.
    struct ResponseData {
        std::string text;
        size_t count = 0;
    };
    static size_t WriteResponseData(char* data, size_t size, size_t count, void* target);
    static size_t getResponseInfo(char* data, size_t size, size_t count, void* target);

    // The calling thread's text of its last failure (UTF-8).
    std::string GetErrorInfo() const;
    // The teacher's id from the last successful name-and-password sign-in.
    int GetUid() const { return uid.load(); }
    // The cookie jar: "cz9h2k18t.tmp" in the private temporary folder (mode
    // 0700), the file itself mode 0600. Empty when there is no such folder.
    std::string GetCookieFilePath() const { return cookieFilePath; }

    static bool JsonHasBool(const rapidjson::Value& object, const char* name);
    static bool JsonHasString(const rapidjson::Value& object, const char* name);

    // --- Sign-ins ----------------------------------------------------------

    // The QR code to show; failures only through `error`.
    bool GetQRCodeContent(std::wstring hint, std::string clientId, QRCodeContentInfo& info,
                          std::wstring& error);
    // One poll; on a confirmed code the answer's cookies replace CookieList.
    bool GetQRCodeStatus(std::string qrId, std::string enc, std::string clientId,
                         QRCodeStatusInfo& info, std::wstring& error);
    // 1 signed in (uid, CurrentUser and CookieList replaced), -1 not (all
    // shared state as it was; the reason in GetErrorInfo).
    int LoginByAccount(std::wstring userName, std::wstring password);
    // 1 signed in (CourseContext's course fields, CurrentUser and CookieList
    // replaced), -1 not.
    int LoginByConnectCode(std::wstring connectCode);

    // The answer readers. Hostile input gives a failure, never a crash; JSON
    // is parsed iteratively, so deep nesting cannot exhaust the stack.
    bool ParseQRCodeContent(const std::string& answer, QRCodeContentInfo& info,
                            std::wstring& error);
    bool ParseQRCodeStatus(const std::string& answer, QRCodeStatusInfo& info, std::wstring& error);
    int ParseLoginResult(const std::string& answer);
    int ParseConnectCodeLogin(const std::string& answer);

    // --- Class end and download --------------------------------------------

    // Tells the chosen activity server (FirstActivityServer) that the class is
    // over. 0 on status 200, else -1 with "网络错误".
    int QuestFinishedClass(std::wstring ctid, std::wstring courseId, std::wstring classId,
                           int screenType);
    // Stores the answer of a GET in a file: 0; -1 empty URL; 15 the file does
    // not open (nothing requested); 9 failed transfer (the file left empty);
    // 16 a failed write, an answer over the cap or any other failure (the file
    // left empty).
    int DownloadFile(std::string url, std::string path);

    // --- Remembered login (UI thread only) ---------------------------------

    // The hexadecimal cipher text of one line into cipherBuffer; the number of
    // bytes, or -1 for an over-long line.
    int HexTextToBytes(const char* text);
    // One remembered-login line decrypted with a key text; false (plainText
    // untouched) for an empty or over-long line.
    bool DesDecryptString(std::string cipherText, const char* keyText, std::string& plainText);

    // --- Tests -------------------------------------------------------------

    // Shortens the connect and total time limits (20 s each by default).
    void SetTimeLimits(TransferLimits limits);
    // Replaces the own-address lookup of the password sign-in (empty: the real one).
    using OwnAddressLookup = std::function<std::optional<std::string>()>;
    void SetOwnAddressLookup(OwnAddressLookup lookup);

private:
    CServerInterface();
    ~CServerInterface() = default;

    TransferLimits Limits() const;
    std::optional<std::string> LookUpOwnAddress() const;
    static void SetErrorText(std::wstring text);
    // A handle with the policy applied and the caller's URL; null on failure.
    CurlHandle OpenHandle(const std::string& url, const ServiceSettings& settings) const;
    // Creates the jar (mode 0600) before libcurl writes it, and keeps that mode.
    void PrepareCookieJar() const;
    void SealCookieJar() const;

    std::atomic<int> uid{0};
    CipherBuffer cipherBuffer{};
    static thread_local std::wstring errorText;
    std::string cookieFilePath;
    CLogFile log;

    mutable std::mutex optionsMutex_;
    TransferLimits limits_;
    OwnAddressLookup ownAddressLookup_;
};

// The connect-code digest: 32 lower-case hex digits of the MD5 of
// "<client id>&<token>&<code>&<salt>".
std::string ConnectCodeDigest(int clientId, const std::string& token, const std::string& code,
                              const std::string& salt);
