/*
 * Counts one key's events through a filter on the application object, which sees events before
 * their receivers do, and lets each of them pass on.
 */
#include "tests/support/key_counter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace bdtest {

KeyCounter::KeyCounter(int qtKey) : key_(qtKey) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyCounter::~KeyCounter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyCounter::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    // isWindowType is true for a QWindow but not for a top-level widget, so the copy Qt hands on
    // to widgets is not counted again.
    if ((press || event->type() == QEvent::KeyRelease) && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == key_) {
            if (press) {
                // Repeats count here too: a held key with two repeats gives 3 presses, 2 of them
                // repeated, and 1 release.
                ++presses_;
                repeatedPresses_ += key->isAutoRepeat() ? 1 : 0;
            } else if (!key->isAutoRepeat()) {
                ++releases_;
            }
        }
    }
    return false;
}

}  // namespace bdtest
