// Configure.ini beside the program: the main dialog's settings file. Every
// read falls back to the documented default when the file or key is missing.
#pragma once

#include <string>
#include <string_view>

namespace configure {

inline constexpr const char* kFileName = "Configure.ini";
inline constexpr const char* kConfigInfo = "ConfigInfo";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kIp = "IP";

// "<program folder>Configure.ini".
std::string Path();

int ReadInt(std::string_view section, std::string_view key, int fallback);
std::string ReadText(std::string_view section, std::string_view key,
                     std::string_view fallback = {});
bool WriteText(std::string_view section, std::string_view key, std::string_view value);
bool WriteInt(std::string_view section, std::string_view key, int value);

// [ConfigInfo] Debug (0), VersionType (1), AutoLogin (0), ThirdScreenMode (0),
// MulitScreenMode (0); [Settings] Auto (1); [IP] WallpaneIP ("", 260 at most).
inline int Debug() {
    return ReadInt(kConfigInfo, "Debug", 0);
}
inline int VersionType() {
    return ReadInt(kConfigInfo, "VersionType", 1);
}
inline int AutoLogin() {
    return ReadInt(kConfigInfo, "AutoLogin", 0);
}
inline int ThirdScreenModeValue() {
    return ReadInt(kConfigInfo, "ThirdScreenMode", 0);
}
inline int MultiScreenModeValue() {
    return ReadInt(kConfigInfo, "MulitScreenMode", 0);
}
inline int AutoStart() {
    return ReadInt(kSettings, "Auto", 1);
}
std::string WallpaneIp();

}  // namespace configure
