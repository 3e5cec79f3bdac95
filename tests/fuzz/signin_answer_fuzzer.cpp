// libFuzzer target: the sign-in answers, the header lines with the cookie
// capture, and the Set-Cookie parser all get the same bytes. Any crash,
// sanitizer report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/cookie_record.h"
#include "common/server_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CServerInterface& client = CServerInterface::GetInstance();

    QRCodeContentInfo content;
    QRCodeStatusInfo status;
    std::wstring error;
    client.ParseQRCodeContent(input, content, error);
    client.ParseQRCodeStatus(input, status, error);
    client.ParseLoginResult(input);
    client.ParseConnectCodeLogin(input);

    ResponseHeaders headers;
    CServerInterface::ParseResponseHeaders(input, headers);
    client.SaveResponseCookies(headers);

    CookieRecords cookies;
    ParseSetCookie(input.c_str(), cookies);
    return 0;
}
