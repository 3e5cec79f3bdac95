// Timers by id for one receiver: each tick is a WM_TIMER message (wParam = id)
// sent to the receiver on its own thread.
#pragma once

#include <QObject>
#include <map>

#include "platform/app/messages.h"

class QTimer;

namespace bd::app {

class TimerSet {
public:
    explicit TimerSet(QObject* receiver);
    ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    // Starts (or restarts with the new interval) the timer with this id.
    void Set(UINT id, int intervalMs);
    void Kill(UINT id);
    void KillAll();
    bool IsSet(UINT id) const;

private:
    QObject* receiver_;
    std::map<UINT, QTimer*> timers_;
};

}  // namespace bd::app
