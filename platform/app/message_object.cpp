/*
 * Routes each message event to one answer: the virtual HandleMessage first, then the handler
 * registered for the id. The result and the handled flag go back into the event for the sender;
 * other events go to QObject.
 */
#include "platform/app/message_object.h"

namespace bd::app {

MessageObject::MessageObject(QObject* parent) : QObject(parent), timers_(this), endpoint_(this) {}

// Members go in reverse order: the endpoint gives up its handle before the timers and the map are
// destroyed.
MessageObject::~MessageObject() = default;

void MessageObject::On(UINT id, Handler handler) {
    map_[id] = std::move(handler);
}

bool MessageObject::Post(UINT id, WPARAM wParam, LPARAM lParam) {
    return PostMessage(handle(), id, wParam, lParam);
}

LRESULT MessageObject::HandleMessage(UINT, WPARAM, LPARAM, bool&) {
    return 0;
}

bool MessageObject::event(QEvent* e) {
    MessageEvent* message = AsMessage(e);
    if (message == nullptr) {
        return QObject::event(e);
    }
    bool handled = false;
    LRESULT result = HandleMessage(message->id, message->wParam, message->lParam, handled);
    if (!handled) {
        auto it = map_.find(message->id);
        if (it != map_.end()) {
            // A copy: the handler may replace itself.
            Handler handler = it->second;
            result = handler(message->wParam, message->lParam);
            handled = true;
        }
    }
    message->result = result;
    message->handled = handled;
    return true;
}

}  // namespace bd::app
