/*
 * Turns a module file into a source function and runs that source at most once. WebModuleFile only
 * captures the path; the loading happens when WebModuleLoader::Get first calls the source, and the
 * outcome, module or null, is kept for later calls.
 */
#include "shell/app/web_module_loader.h"

#include <dlfcn.h>

#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/web/web_process.h"

std::string DefaultWebModulePath() {
    return bd::sys::ExecutableFolder() + kWebModuleFile;
}

WebModuleSource WebModuleFile(std::string path) {
    return [path = std::move(path)](std::string& error) -> std::unique_ptr<IWebModule> {
        // The engine's libraries look for the shared context as they load.
        bd::web::MakeGlobalShareContext();
        // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first
        // call.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr) {
            // Read once into a variable, because dlerror clears its message when called.
            const char* reason = dlerror();
            error = reason != nullptr ? reason : path + ": not loaded";
            return nullptr;
        }
        auto entry = reinterpret_cast<WebModuleEntry>(dlsym(library, kWebModuleEntry));
        if (entry == nullptr) {
            error = path + ": no " + kWebModuleEntry;
            return nullptr;
        }
        std::unique_ptr<IWebModule> module(entry(kWebModuleVersion));
        if (!module) {
            error = path + ": does not speak version " + std::to_string(kWebModuleVersion);
        }
        return module;
    };
}

WebModuleLoader::~WebModuleLoader() = default;

IWebModule* WebModuleLoader::Get() {
    if (!tried_ && source_) {
        // Set before the attempt, so a failure is neither retried nor logged again. With no source
        // the flag stays clear and nothing is logged.
        tried_ = true;
        module_ = source_(error_);
        if (!module_) {
            bd::sys::DebugPrintf("LoadWebModule() | %s\r\n", error_.c_str());
        }
    }
    return module_.get();
}
