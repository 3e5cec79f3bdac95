/*
 * Loads the effect library, resolves its entry points and passes calls on to them. Either all
 * three entry points are present and the version fits, or the manager is left unloaded;
 * CreateAnimation and ReleaseAnimationObject then answer null and false. GetEffectManager shares
 * one instance across the process.
 */
#include "shell/controls/effect_manager.h"

#include <dlfcn.h>

#include "platform/sys/program_folder.h"

IUiEffectManagerImpl::IUiEffectManagerImpl(std::string folder) : folder_(std::move(folder)) {}

IUiEffectManagerImpl::~IUiEffectManagerImpl() {
    Unload();
}

void IUiEffectManagerImpl::Unload() {
    // These pointers lead into the library's code, so they are cleared along with the handle and
    // no later call can reach unmapped memory.
    getAnimation_ = nullptr;
    releaseAnimation_ = nullptr;
    getSurportAnimationType_ = nullptr;
    if (module_ != nullptr) {
        dlclose(module_);
        module_ = nullptr;
    }
}

bool IUiEffectManagerImpl::LoadEffectLibrary() {
    // A loaded library is kept as it is; after a failure the handle is null, so a further call
    // tries again.
    if (module_ != nullptr) {
        return true;
    }
    // Code comes only from beside the executable: the program folder may be
    // elsewhere, and pages download files into it.
    std::string folder = folder_.empty() ? bd::sys::ExecutableFolder() : folder_;
    // The file name is appended directly: "/opt/x" becomes "/opt/x/" first, while "/opt/x/" stays
    // unchanged.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const std::string path = folder + kEffectLibraryFile;
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        return false;
    }
    getAnimation_ = reinterpret_cast<GetAnimationFn>(dlsym(module_, "GetAnimation"));
    releaseAnimation_ = reinterpret_cast<ReleaseAnimationFn>(dlsym(module_, "ReleaseAnimation"));
    getSurportAnimationType_ =
        reinterpret_cast<GetSurportAnimationTypeFn>(dlsym(module_, "GetSurportAnimationType"));
    // A library that names its record layout must speak ours (pointer-sized
    // fields); one that does not say is taken to.
    auto version = reinterpret_cast<GetEffectAbiVersionFn>(dlsym(module_, "GetEffectAbiVersion"));
    const bool versionOk = version == nullptr || version() == kEffectAbiVersion;
    if (getAnimation_ == nullptr || releaseAnimation_ == nullptr ||
        getSurportAnimationType_ == nullptr || !versionOk) {
        // Closing resets the handle as well, so IsLoaded() does not report a library that was
        // turned down.
        Unload();
        return false;
    }
    return true;
}

IUIAnimation* IUiEffectManagerImpl::CreateAnimation() {
    if (module_ == nullptr || getAnimation_ == nullptr) {
        return nullptr;
    }
    return getAnimation_();
}

bool IUiEffectManagerImpl::ReleaseAnimationObject(IUIAnimation** holder) {
    if (module_ == nullptr || releaseAnimation_ == nullptr) {
        return false;
    }
    return releaseAnimation_(holder) == 1;
}

IUiEffectManagerImpl* GetEffectManager() {
    // The static initialiser runs once, even with several threads calling. A failed load is
    // therefore not repeated by later calls here.
    static IUiEffectManagerImpl* manager = [] {
        static IUiEffectManagerImpl instance;
        instance.LoadEffectLibrary();
        return &instance;
    }();
    return manager;
}
