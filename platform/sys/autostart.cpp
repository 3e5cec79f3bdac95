#include "platform/sys/autostart.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bd::sys {

std::string AutostartFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config == '/') {
        return std::string(config) + "/autostart/";
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env == '/') {
        home = env;
    } else if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_dir) {
        home = entry->pw_dir;
    }
    return home.empty() ? std::string() : home + "/.config/autostart/";
}

namespace {

// A string value by the Desktop Entry rules: a backslash is written twice.
std::string DesktopStringValue(const std::string& text) {
    std::string value;
    for (char c : text) {
        if (c == '\\') {
            value += '\\';
        }
        value += c;
    }
    return value;
}

}  // namespace

std::string DesktopExecQuote(const std::string& executable) {
    // Quoting inside the argument, then the escapes of a string value, then '%'.
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

bool SetAutostartEntry(const std::string& fileName, const std::string& displayName,
                       const std::string& executable, bool enable, const std::string& icon) {
    std::string folder = AutostartFolder();
    if (folder.empty() || fileName.empty() || fileName.find('/') != std::string::npos ||
        fileName == "." || fileName == "..") {
        return false;
    }
    std::filesystem::path entry = std::filesystem::path(folder) / fileName;
    std::error_code ec;
    if (!enable) {
        std::filesystem::remove(entry, ec);
        return !ec;
    }
    if (executable.empty() || executable.front() != '/' || (!icon.empty() && icon.front() != '/')) {
        return false;
    }
    for (unsigned char c : executable + displayName + icon) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    std::filesystem::create_directories(entry.parent_path(), ec);
    if (ec) {
        return false;
    }
    std::ofstream out(entry, std::ios::binary | std::ios::trunc);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << displayName << "\n"
        << "Exec=" << DesktopExecQuote(executable) << "\n";
    if (!icon.empty()) {
        out << "Icon=" << DesktopStringValue(icon) << "\n";
    }
    out << "X-GNOME-Autostart-enabled=true\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace bd::sys
