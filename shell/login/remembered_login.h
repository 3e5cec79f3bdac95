// The remembered-login file ("KestrelroomInfo.UBI" beside the program, written
// by another program): three lines, the account and the password as DES cipher
// text under the two login-store keys, the third line unused.
#pragma once

#include <optional>
#include <string>

struct ServiceSettings;

struct RememberedLogin {
    std::wstring account;
    std::wstring password;
};

// Nullopt when the file does not open. A missing or empty line, and a line
// that cannot be decrypted, give an empty text. The texts are secrets: never
// log or show them.
std::optional<RememberedLogin> ReadRememberedLogin(const std::string& path,
                                                   const ServiceSettings& settings);
