// libFuzzer target: the remembered-login file, its three lines decrypted with
// the login-store keys in a one-byte and a multi-byte code page, and the
// cipher's hexadecimal reader on the first line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/login_store_cipher.h"
#include "common/service_settings.h"
#include "shell/login/remembered_login.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = bdfuzz::AsText(data, size);
    const std::string path = bdfuzz::WriteInputFile("KestrelroomInfo.UBI", text);
    ServiceSettings settings;
    settings.loginStoreKey1 = "k3y0ne!!";
    settings.loginStoreKey2 = "2";
    for (const char* codePage : {"UTF-8", "GBK"}) {
        settings.loginStoreCodePage = codePage;
        ReadRememberedLogin(path, settings);
    }
    const std::string firstLine(text.substr(0, text.find('\n')));
    CipherBuffer buffer{};
    HexTextToBytes(firstLine.c_str(), buffer);
    std::string plain;
    DesDecryptString(firstLine, "", plain);
    return 0;
}
