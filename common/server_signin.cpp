// CServerInterface: the four ways of signing a teacher in.
#include "common/answer_cap.h"
#include "common/server_interface.h"
#include "common/service_settings.h"
#include "common/string_utils.h"
#include "common/url_query.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"

#include <initializer_list>
#include <optional>

namespace {

constexpr const wchar_t* kNetworkError = L"网络错误";
constexpr const char* kFormContentType = "Content-Type: application/x-www-form-urlencoded";

// Trimmed, as UTF-8, percent-encoded: how typed text goes into a query.
std::string EncodedInput(const std::wstring& text) {
    std::wstring trimmed = TrimWideString(text);
    std::string utf8 = WideToUtf8Iconv(trimmed).value_or(WideToUtf8(trimmed));
    return UrlEncode(utf8);
}

// The missing-setting text when a value the operation needs is not configured.
std::optional<std::wstring> Missing(const std::string& value, const char* section,
                                    const char* key) {
    if (value.empty()) {
        return MissingSettingText(section, key);
    }
    return std::nullopt;
}

// The first of the needed settings that is not configured.
std::optional<std::wstring> FirstMissing(
    std::initializer_list<std::optional<std::wstring>> checks) {
    for (const auto& missing : checks) {
        if (missing) {
            return missing;
        }
    }
    return std::nullopt;
}

std::optional<std::wstring> MissingQrSettings(const ServiceSettings& settings) {
    return FirstMissing({Missing(settings.qrLoginServer, "Servers", "QrLogin"),
                         Missing(settings.appToken, "Client", "AppToken")});
}

}  // namespace

bool CServerInterface::GetQRCodeContent(std::wstring hint, std::string clientId,
                                        QRCodeContentInfo& info, std::wstring& error) {
    info = QRCodeContentInfo{};
    error.clear();
    try {
        if (hint.empty() || clientId.empty()) {
            error = L"提示信息或唯一ID为空";
            return false;
        }
        auto settings = CurrentServiceSettings();
        if (auto missing = MissingQrSettings(*settings)) {
            error = *missing;
            return false;
        }
        std::string url = settings->qrLoginServer +
                          "/api/qrlogincontent?mobiletip=" + EncodedInput(hint) +
                          "&clientid=" + QueryValueAsGiven(clientId);
        std::string answer;
        if (!CurlGetRequest(url, answer, kFormContentType, settings->LongUserAgent(), nullptr,
                            false)) {
            error = kNetworkError;
            return false;
        }
        return ParseQRCodeContent(answer, info, error);
    } catch (...) {
        error = kNetworkError;
        return false;
    }
}

bool CServerInterface::GetQRCodeStatus(std::string qrId, std::string enc, std::string clientId,
                                       QRCodeStatusInfo& info, std::wstring& error) {
    error.clear();
    try {
        if (qrId.empty() || enc.empty() || clientId.empty()) {
            error = L"二维码id或enc或clientid为空";
            return false;
        }
        auto settings = CurrentServiceSettings();
        if (auto missing = MissingQrSettings(*settings)) {
            error = *missing;
            return false;
        }
        // The QR server's own values go back as it sent them.
        std::string url =
            settings->qrLoginServer + "/api/qrloginmonitor?qrid=" + QueryValueAsGiven(qrId) +
            "&enc=" + QueryValueAsGiven(enc) + "&clientid=" + QueryValueAsGiven(clientId);
        std::string answer;
        ResponseHeaders headers;
        if (!CurlGetRequest(url, answer, kFormContentType, settings->LongUserAgent(), &headers,
                            true)) {
            error = kNetworkError;
            return false;
        }
        if (!ParseQRCodeStatus(answer, info, error)) {
            return false;
        }
        if (info.signedIn) {
            SaveResponseCookies(std::move(headers));
        }
        return true;
    } catch (...) {
        error = kNetworkError;
        return false;
    }
}

int CServerInterface::LoginByAccount(std::wstring userName, std::wstring password) {
    SetErrorText({});
    try {
        auto settings = CurrentServiceSettings();
        if (auto missing = Missing(settings->passwordLoginServer, "Servers", "PasswordLogin")) {
            SetErrorText(*missing);
            return -1;
        }
        std::string name = EncodedInput(userName);
        std::string pwd = EncodedInput(password);
        std::optional<std::string> ip = LookUpOwnAddress();
        if (!ip) {
            SetErrorText(kNetworkError);
            return -1;
        }
        if (settings->passwordLoginServer.rfind("https://", 0) != 0) {
            log.WriteLog("LoginByAccount() | the password-login server is not https: [%s]\r\n",
                         settings->passwordLoginServer.c_str());
        }
        std::string url = settings->passwordLoginServer + "/api/login?verify=false&name=" + name +
                          "&pwd=" + pwd + "&ip=" + EscapeQueryValue(*ip);
        bd::sys::DebugOutput(MaskQueryValues(url) + "\r\n");
        std::string answer;
        ResponseHeaders headers;
        if (!CurlGetRequest(url, answer, {}, settings->shortUserAgent, &headers, true)) {
            SetErrorText(kNetworkError);
            return -1;
        }
        bd::sys::DebugOutput(Utf8ToAnsi(AnswerExcerpt(answer).c_str()) + "\r\n");
        if (ParseLoginResult(answer) < 0) {
            return -1;
        }
        SaveResponseCookies(std::move(headers));
        return 1;
    } catch (...) {
        SetErrorText(kNetworkError);
        return -1;
    }
}

int CServerInterface::LoginByConnectCode(std::wstring connectCode) {
    SetErrorText({});
    try {
        auto settings = CurrentServiceSettings();
        if (auto missing = FirstMissing({Missing(settings->mainServer, "Servers", "Main"),
                                         Missing(settings->appToken, "Client", "AppToken"),
                                         Missing(settings->digestSalt, "Client", "DigestSalt")})) {
            SetErrorText(*missing);
            return -1;
        }
        std::string code = WideToAnsi(connectCode);
        TrimString(code);
        std::string enc =
            ConnectCodeDigest(settings->clientId, settings->appToken, code, settings->digestSalt);
        std::string url = settings->mainServer +
                          "/apis/loginByCode/login?connectCode=" + EscapeQueryValue(code) +
                          "&enc=" + enc;
        const std::string shown = MaskQueryValues(url);
        bd::sys::DebugOutput(shown + "\r\n");
        std::string answer;
        ResponseHeaders headers;
        if (!CurlGetRequest(url, answer, {}, settings->LongUserAgent(), &headers, true)) {
            SetErrorText(kNetworkError);
            return -1;
        }
        bd::sys::DebugOutput(Utf8ToAnsi(AnswerExcerpt(answer).c_str()) + "\r\n");
        if (ParseConnectCodeLogin(answer) < 0) {
            // The code is a sign-in credential: the line keeps its shape only.
            log.WriteLog("Login failed! ConnectCode:[%s] url:[%s]\r\n", "****", shown.c_str());
            return -1;
        }
        SaveResponseCookies(std::move(headers));
        return 1;
    } catch (...) {
        SetErrorText(kNetworkError);
        return -1;
    }
}
