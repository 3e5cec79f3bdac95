// libFuzzer target: the private-profile reader on any file, and a write into
// it that must read back as written (the first of duplicate keys is the one
// both see).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sys/private_profile.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = bdfuzz::WriteInputFile("Configure.ini", bdfuzz::AsText(data, size));
    using bd::sys::GetPrivateProfileInt;
    using bd::sys::GetPrivateProfileString;
    GetPrivateProfileString("ConfigInfo", "Debug", "", path);
    GetPrivateProfileInt("ConfigInfo", "VersionType", 1, path);
    GetPrivateProfileString("Servers", "Main", "fallback", path);
    GetPrivateProfileInt("Setting", "Type", 0, path);
    GetPrivateProfileString("Info", "ServerVersion", "", path);

    if (bd::sys::WritePrivateProfileString("Info", "ServerVersion", "2.1.7.1", path)) {
        if (GetPrivateProfileString("Info", "ServerVersion", "", path) != "2.1.7.1") {
            std::abort();
        }
    }
    // The first of duplicate keys goes; a later one may then show.
    bd::sys::WritePrivateProfileString("Info", "ServerVersion", std::nullopt, path);
    bd::sys::DeletePrivateProfileSection("ConfigInfo", path);
    return 0;
}
