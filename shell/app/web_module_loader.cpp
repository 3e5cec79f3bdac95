#include "shell/app/web_module_loader.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/web/web_process.h"

std::string DefaultWebModulePath() {
    return (std::filesystem::path(bd::sys::ExecutablePath()).parent_path() / kWebModuleFile)
        .string();
}

WebModuleLoader::~WebModuleLoader() = default;

IWebModule* WebModuleLoader::Get() {
    if (!tried_) {
        tried_ = true;
        if (!Load()) {
            bd::sys::DebugPrintf("LoadWebModule() | %s\r\n", error_.c_str());
        }
    }
    return module_.get();
}

bool WebModuleLoader::Load() {
    // The engine's libraries look for the shared context as they load.
    bd::web::MakeGlobalShareContext();
    void* library = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        const char* reason = dlerror();
        error_ = reason != nullptr ? reason : path_ + ": not loaded";
        return false;
    }
    auto entry = reinterpret_cast<WebModuleEntry>(dlsym(library, kWebModuleEntry));
    if (entry == nullptr) {
        error_ = path_ + ": no " + kWebModuleEntry;
        return false;
    }
    module_.reset(entry(kWebModuleVersion));
    if (!module_) {
        error_ = path_ + ": does not speak version " + std::to_string(kWebModuleVersion);
        return false;
    }
    return true;
}
