// The way to the application's main window (the hidden main dialog): a poster
// that the main dialog installs at start-up. Posting is thread-safe.
#pragma once

#include <cstdint>
#include <functional>

// Posts one numbered message (never sends it).
using MessagePoster = std::function<void(unsigned id, uintptr_t wParam, intptr_t lParam)>;

// Installs (or, with an empty poster, removes) the main window.
void SetMainWindowPoster(MessagePoster poster);
// False when the application has no main window.
bool PostToMainWindow(unsigned id, uintptr_t wParam, intptr_t lParam);
