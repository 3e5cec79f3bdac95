// The process-wide holder of the animation-effect library, loaded on first use
// from the executable's own folder. Without the library, or without one of its three
// entry points, nothing animates: the animated layouts show and hide at once.
#pragma once

#include <string>

#include "platform/effect/ui_effect_abi.h"

class IUiEffectManagerImpl {
public:
    // The library is looked for in `folder` (the executable's folder when empty).
    explicit IUiEffectManagerImpl(std::string folder = {});
    ~IUiEffectManagerImpl();
    IUiEffectManagerImpl(const IUiEffectManagerImpl&) = delete;
    IUiEffectManagerImpl& operator=(const IUiEffectManagerImpl&) = delete;

    bool LoadEffectLibrary();
    bool IsLoaded() const { return module_ != nullptr; }
    // Null without the library or when it makes none.
    IUIAnimation* CreateAnimation();
    bool ReleaseAnimationObject(IUIAnimation** holder);

private:
    void Unload();

    std::string folder_;
    void* module_ = nullptr;
    GetAnimationFn getAnimation_ = nullptr;
    ReleaseAnimationFn releaseAnimation_ = nullptr;
    GetSurportAnimationTypeFn getSurportAnimationType_ = nullptr;
};

// The process-wide manager; the first call builds it and loads the library.
IUiEffectManagerImpl* GetEffectManager();
