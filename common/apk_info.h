// The apps server's apk-info answer as the main program keeps it, and its
// reader. The answer is UTF-8 JSON:
//   {"result": 1, "msg": {"apkInfo": {"version": "2.1.7.1", ...}}}
// "result" 1 carries information, 0 is a failure, any other value has nothing
// to read. The package's suffix rides in "downloadurl" as "_fix=.<suffix>".
#pragma once

#include <string>

struct ApkInfo {
    int isForcedTooltip = 0;  // non-zero: open tooltipUrl instead of downloading
    std::wstring showedversion;
    int needTooltip = 0;
    std::wstring downloadurl;
    std::wstring name;  // package file name without its suffix
    std::wstring tooltipUrl;
    int isForcedUpdate = 0;
    std::wstring apkId;
    std::wstring message;
    std::wstring type;
    int downNum = 0;
    std::wstring version;     // four decimal numbers joined by dots
    std::wstring fileSuffix;  // from downloadurl's "_fix=."
};

// The stateless request object of the query.
class CUpdateHttpClient {
public:
    static CUpdateHttpClient& GetInstance();
    // 0 when the answer was read, -1 when fetched but not accepted, -3 when the
    // request failed (`error` then holds "网络错误").
    int RequestApkInfo(const std::string& url, ApkInfo& info, std::wstring& error);
    // 0 or -1; on -1 the record is unchanged.
    static int ParseApkInfo(const std::string& text, ApkInfo& info);
};
