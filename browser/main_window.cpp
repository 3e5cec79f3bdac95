#include "browser/main_window.h"

#include <mutex>

namespace {

std::mutex g_posterMutex;
MessagePoster g_poster;

}  // namespace

void SetMainWindowPoster(MessagePoster poster) {
    std::lock_guard lock(g_posterMutex);
    g_poster = std::move(poster);
}

bool PostToMainWindow(unsigned id, uintptr_t wParam, intptr_t lParam) {
    MessagePoster poster;
    {
        std::lock_guard lock(g_posterMutex);
        poster = g_poster;
    }
    if (!poster) {
        return false;
    }
    poster(id, wParam, lParam);
    return true;
}
