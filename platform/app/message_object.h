// A QObject that receives numbered messages: by handle from any thread, through
// a message map of handlers by id, and from its timers by id. The main dialog
// and other windowless receivers derive from it.
#pragma once

#include <QObject>
#include <functional>
#include <unordered_map>

#include "platform/app/message_event.h"
#include "platform/app/timer_set.h"

namespace bd::app {

class MessageObject : public QObject {
public:
    using Handler = std::function<LRESULT(WPARAM, LPARAM)>;

    explicit MessageObject(QObject* parent = nullptr);
    ~MessageObject() override;

    Handle handle() const { return endpoint_.handle(); }
    TimerSet& timers() { return timers_; }

    // One handler per id; a later one replaces the earlier.
    void On(UINT id, Handler handler);

    bool Post(UINT id, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    // Every message first; the map answers the ids it holds when this leaves
    // `handled` false.
    virtual LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam, bool& handled);
    bool event(QEvent* event) override;

private:
    std::unordered_map<UINT, Handler> map_;
    TimerSet timers_;
    Endpoint endpoint_;
};

}  // namespace bd::app
