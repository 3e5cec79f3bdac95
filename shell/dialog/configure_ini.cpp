#include "shell/dialog/configure_ini.h"

#include <string>

#include "platform/sys/private_profile.h"
#include "platform/sys/program_folder.h"

namespace configure {

std::string Path() {
    return bd::sys::ProgramFolder() + kFileName;
}

int ReadInt(std::string_view section, std::string_view key, int fallback) {
    return bd::sys::GetPrivateProfileInt(section, key, fallback, Path());
}

std::string ReadText(std::string_view section, std::string_view key, std::string_view fallback) {
    return bd::sys::GetPrivateProfileString(section, key, fallback, Path());
}

bool WriteText(std::string_view section, std::string_view key, std::string_view value) {
    return bd::sys::WritePrivateProfileString(section, key, value, Path());
}

bool WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteText(section, key, std::to_string(value));
}

std::string WallpaneIp() {
    std::string address = ReadText(kIp, "WallpaneIP");
    // The address buffer held 260 characters with its end.
    if (address.size() > 259) {
        address.resize(259);
    }
    return address;
}

}  // namespace configure
