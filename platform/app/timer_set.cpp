/*
 * Keeps one QTimer per id, created at the first Set and reused until Kill or KillAll removes it.
 */
#include "platform/app/timer_set.h"

#include <QTimer>

#include "platform/app/message_event.h"

namespace bd::app {

TimerSet::TimerSet(QObject* receiver) : receiver_(receiver) {}

TimerSet::~TimerSet() {
    KillAll();
}

void TimerSet::Set(UINT id, int intervalMs) {
    auto it = timers_.find(id);
    QTimer* timer = nullptr;
    if (it != timers_.end()) {
        timer = it->second;
    } else {
        // Parented to the receiver, so a timer never outlives it.
        timer = new QTimer(receiver_);
        timers_.emplace(id, timer);
        QObject::connect(timer, &QTimer::timeout, receiver_,
                         [receiver = receiver_, id] { SendMessage(receiver, WM_TIMER, id, 0); });
    }
    // Starting a running timer restarts it. A negative interval becomes 0, which fires on every
    // pass of the event loop.
    timer->start(intervalMs < 0 ? 0 : intervalMs);
}

void TimerSet::Kill(UINT id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) {
        return;
    }
    it->second->stop();
    // Kill may be called from this timer's own tick, so the object has to outlive the signal it is
    // still emitting.
    it->second->deleteLater();
    timers_.erase(it);
}

void TimerSet::KillAll() {
    for (auto& [id, timer] : timers_) {
        timer->stop();
        delete timer;
    }
    timers_.clear();
}

bool TimerSet::IsSet(UINT id) const {
    return timers_.count(id) != 0;
}

}  // namespace bd::app
