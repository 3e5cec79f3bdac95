// What the stand-in effect library records, read by the tests through its
// extra entry point FakeEffectState.
#pragma once

#include "platform/effect/ui_effect_abi.h"

struct FakeEffectRecordings {
    int created = 0;
    int released = 0;
    int queued = 0;
    int dropped = 0;
    int played = 0;
    EffectRecord record{};  // a copy of the last queued record
    IUIEffectCallBack* callback = nullptr;
};

extern "C" {
using FakeEffectStateFn = FakeEffectRecordings* (*)();
}
