#include "platform/sys/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace bd::sys {
namespace {

std::mutex g_folderMutex;
std::string g_folder;
bool g_fixed = false;

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

std::string ComputeFolder() {
    if (const char* home = std::getenv("BRIGHTDESK_HOME"); home != nullptr && *home != '\0') {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(home, ec);
        return WithTrailingSlash(ec ? std::string(home) : absolute.string());
    }
    return ExecutableFolder();
}

}  // namespace

std::string ExecutablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutableFolder() {
    return WithTrailingSlash(std::filesystem::path(ExecutablePath()).parent_path().string());
}

std::string ProgramFolder() {
    std::lock_guard lock(g_folderMutex);
    if (!g_fixed) {
        g_folder = ComputeFolder();
        g_fixed = true;
    }
    return g_folder;
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard lock(g_folderMutex);
    g_folder = WithTrailingSlash(folder);
    g_fixed = true;
}

}  // namespace bd::sys
