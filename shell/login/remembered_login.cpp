#include "shell/login/remembered_login.h"

#include <fstream>

#include "common/login_store_cipher.h"
#include "common/service_settings.h"
#include "platform/sys/debug_output.h"

namespace {

std::wstring DecryptLine(const ServiceSettings& settings, LoginStoreLine which,
                         const std::string& line) {
    std::wstring plain;
    std::wstring error;
    const LoginStoreResult result = DecryptLoginStoreLine(settings, which, line, plain, &error);
    if (result == LoginStoreResult::MissingKey || result == LoginStoreResult::UnknownCodePage ||
        result == LoginStoreResult::LineTooLong) {
        // Only the reason: the line itself is a secret.
        bd::sys::DebugPrintf("ReadRememberedLogin() | line %d not read (%d)\r\n",
                             static_cast<int>(which), static_cast<int>(result));
    }
    return plain;
}

}  // namespace

std::optional<RememberedLogin> ReadRememberedLogin(const std::string& path,
                                                   const ServiceSettings& settings) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return std::nullopt;
    }
    std::string lines[3];
    for (std::string& line : lines) {
        if (!std::getline(file, line)) {
            line.clear();
        }
    }
    RememberedLogin login;
    login.account = DecryptLine(settings, LoginStoreLine::Account, lines[0]);
    login.password = DecryptLine(settings, LoginStoreLine::Password, lines[1]);
    return login;
}
