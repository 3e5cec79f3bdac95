// A stand-in effect library for the tests: it records what the program hands
// it and plays nothing by itself; the test calls the callbacks. Built twice,
// once without GetSurportAnimationType. With FAKE_EFFECT_NO_OBJECT set it
// makes no animation objects.
#include <cstdlib>

#include "tests/shell/controls/fake_effect.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakeEffectRecordings recordings;

class FakeAnimation final : public IUIAnimation {
public:
    virtual ~FakeAnimation() = default;
    int QueueEffect(EffectRecord* record) override {
        ++recordings.queued;
        recordings.record = *record;
        return 1;
    }
    int Reserved() override { return 0; }
    int DropEffects() override {
        ++recordings.dropped;
        return 1;
    }
    int PlayEffects(IUIEffectCallBack* callback, int) override {
        ++recordings.played;
        recordings.callback = callback;
        return 1;
    }
};

}  // namespace

FAKE_EXPORT IUIAnimation* GetAnimation() {
    if (std::getenv("FAKE_EFFECT_NO_OBJECT") != nullptr) {
        return nullptr;
    }
    ++recordings.created;
    return new FakeAnimation;
}

FAKE_EXPORT int ReleaseAnimation(IUIAnimation** holder) {
    if (holder == nullptr || *holder == nullptr) {
        return 0;
    }
    ++recordings.released;
    delete static_cast<FakeAnimation*>(*holder);
    *holder = nullptr;
    return 1;
}

#ifndef FAKE_EFFECT_WITHOUT_SURPORT
FAKE_EXPORT int GetSurportAnimationType() {
    return 0;
}
#endif

FAKE_EXPORT FakeEffectRecordings* FakeEffectState() {
    return &recordings;
}
