#include "platform/sys/private_temp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/sys/debug_output.h"

namespace bd::sys {
namespace {

bool IsPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The folder, made when missing; false when what is there is not ours alone
// (in a shared folder anyone may have made that name first).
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

// The user's cache folder, made when missing: a place no one else can
// create anything in.
std::string CacheFolder() {
    std::string cache = Env("XDG_CACHE_HOME");
    if (cache.empty() || cache.front() != '/') {
        const std::string home = Env("HOME");
        if (home.empty() || home.front() != '/') {
            return {};
        }
        cache = home + "/.cache";
    }
    mkdir(cache.c_str(), 0700);
    return cache;
}

std::atomic<bool> g_told{false};

void TellOnce(const std::string& refused, const std::string& used) {
    if (g_told.exchange(true)) {
        return;
    }
    DebugPrintf("PrivateTempFolder() | %s is not a private folder of ours: using %s\r\n",
                refused.c_str(), used.empty() ? "none" : used.c_str());
}

}  // namespace

std::string PrivateTempFolder() {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateDirectory(runtime)) {
        const std::string folder = runtime + "/brightdesk";
        if (EnsurePrivateDirectory(folder)) {
            return folder + "/";
        }
    }
    std::string base = Env("TMPDIR");
    if (base.empty()) {
        base = "/tmp";
    }
    const std::string shared = base + "/brightdesk-" + std::to_string(geteuid());
    if (EnsurePrivateDirectory(shared)) {
        return shared + "/";
    }
    // Another user may have taken the shared name first: the user's own
    // cache folder, where nobody else can.
    const std::string cache = CacheFolder();
    std::string folder = cache.empty() ? std::string() : cache + "/brightdesk/";
    if (!folder.empty() && !EnsurePrivateDirectory(folder.substr(0, folder.size() - 1))) {
        folder.clear();
    }
    TellOnce(shared, folder);
    return folder;
}

}  // namespace bd::sys
