// Work that waits until the windows on screen have been drawn once: it runs
// in the event loop right after the first paint of every visible top-level
// window (at once in the next turn when none is visible), so a window the
// user waits for is never held back by what comes after it.
#pragma once

#include <QObject>
#include <functional>

namespace bd::app {

// `then` runs on the UI thread, once, unless `context` has gone by then.
// `limitMs` bounds the wait for a paint that never comes (a minimised window).
void AfterFirstPaint(QObject* context, std::function<void()> then, int limitMs = 2000);

}  // namespace bd::app
