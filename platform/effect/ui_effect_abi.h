// The binary interface of the animation-effect library, a shared library of
// its own that the program loads at run time from its program folder. Its
// three C entry points are looked up by name; the animation object and the
// callback are used through their tables by position, so the order of the
// virtual functions below is part of the interface. The effect record holds
// pointer-sized fields (it once held 32-bit words), and GetEffectAbiVersion
// says which record a library speaks.
#pragma once

#include <cstdint>

// One effect to play on a snapshot of a control.
struct EffectRecord {
    void* control;       // the control, for the library's information
    void* snapshot;      // the snapshot (a QImage, premultiplied ARGB32)
    void* dc;            // no device context on Linux: null
    std::int32_t width;  // of the snapshot, in pixels
    std::int32_t height;
    void* pixels;            // width * height 32-bit pixels, rows without padding
    std::int32_t kind;       // 7: groups appearing, 9: the bar folding away
    std::int32_t frames;     // frame count
    std::int32_t appearing;  // 1 appearing, 0 disappearing
};

// Implemented by the caller; slots 0 to 2.
class IUIEffectCallBack {
public:
    virtual void EffectStarted(int kind, int reserved) = 0;
    // finished != 0 once every queued effect has played its last frame.
    virtual void EffectFinished(int finished, int reserved) = 0;
    // A new frame is in the record's pixels: draw it now.
    virtual void EffectFrame() = 0;

protected:
    ~IUIEffectCallBack() = default;
};

// Made by the library; slots 0 to 3 (slot 1 is not used).
class IUIAnimation {
public:
    virtual int QueueEffect(EffectRecord* record) = 0;
    virtual int Reserved() = 0;
    // Stops and forgets every effect; no callback follows.
    virtual int DropEffects() = 0;
    virtual int PlayEffects(IUIEffectCallBack* callback, int reserved) = 0;

protected:
    ~IUIAnimation() = default;
};

inline constexpr int kEffectAbiVersion = 2;
inline constexpr const char* kEffectLibraryFile = "libUiFeatureEffect.so";

extern "C" {
using GetAnimationFn = IUIAnimation* (*)();
using ReleaseAnimationFn = int (*)(IUIAnimation** holder);
using GetSurportAnimationTypeFn = int (*)();
using GetEffectAbiVersionFn = int (*)();
}
