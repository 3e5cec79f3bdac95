// Deletes a window object on its own thread: a worker may hold the last
// reference of a window the dialog has let go of.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

template <class Window>
void DeleteWindowOnItsThread(Window* window) {
    if (window == nullptr) {
        return;
    }
    if (QThread::currentThread() == window->thread()) {
        delete window;
    } else {
        window->deleteLater();
    }
}

// Frame windows as the dialog creates them: visible, overlapped.
inline constexpr std::uint32_t kOverlappedWindowStyle =
    0x10000000u | 0x00C00000u | 0x00080000u | 0x00040000u | 0x00020000u | 0x00010000u;
