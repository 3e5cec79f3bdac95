#include "platform/sys/private_temp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace bd::sys {
namespace {

bool IsPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool EnsurePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return IsPrivateDirectory(path);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string PrivateTempFolder() {
    std::string runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateDirectory(runtime)) {
        std::string folder = runtime + "/brightdesk";
        return EnsurePrivateDirectory(folder) ? folder + "/" : std::string();
    }
    std::string base = Env("TMPDIR");
    if (base.empty()) {
        base = "/tmp";
    }
    std::string folder = base + "/brightdesk-" + std::to_string(geteuid());
    return EnsurePrivateDirectory(folder) ? folder + "/" : std::string();
}

}  // namespace bd::sys
