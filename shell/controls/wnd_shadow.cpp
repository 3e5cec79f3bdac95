/*
 * Lets one registration per process succeed: the atomic exchange picks a single winner even among
 * threads, and only the winner's handle is stored.
 */
#include "shell/controls/wnd_shadow.h"

#include <atomic>

namespace {
std::atomic<bool> registered{false};
std::atomic<void*> shadowInstance{nullptr};
}  // namespace

bool CWndShadow::RegisterShadowClass(void* instance) {
    if (registered.exchange(true)) {
        return false;
    }
    shadowInstance = instance;
    return true;
}

bool RegisterShadowClass(void* instance) {
    return CWndShadow::RegisterShadowClass(instance);
}
