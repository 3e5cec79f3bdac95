// Posting and sending numbered messages (id, wParam, lParam) to QObjects.
// Workers post by handle: a handle whose object has gone swallows the post, so
// a late message to a closed window is harmless.
#pragma once

#include <QEvent>
#include <cstdint>

#include "platform/app/messages.h"

class QObject;

namespace bd::app {

class MessageEvent : public QEvent {
public:
    MessageEvent(UINT id, WPARAM wParam, LPARAM lParam);
    static QEvent::Type EventType();

    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    // Set by the receiver for SendMessage; 0 unless it says otherwise.
    LRESULT result = 0;
    bool handled = false;
};

// The message inside an event, or null when the event is none.
MessageEvent* AsMessage(QEvent* event);

// A number that stands for a receiver; 0 stands for none.
using Handle = std::uint64_t;

// Gives its QObject a handle for the lifetime of the endpoint. Keep it as a
// member of the receiving object, so it goes before the QObject base does.
class Endpoint {
public:
    explicit Endpoint(QObject* receiver);
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    Handle handle() const { return handle_; }
    QObject* receiver() const { return receiver_; }

private:
    QObject* receiver_;
    Handle handle_;
};

// Posts to the object behind a handle; any thread. False when it has gone.
bool PostMessage(Handle target, UINT id, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts to a live object; any thread, as long as the caller knows it lives.
bool PostMessage(QObject* target, UINT id, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers at once on the receiver's thread (the caller's); returns its result.
LRESULT SendMessage(QObject* target, UINT id, WPARAM wParam = 0, LPARAM lParam = 0);
// Whether a handle still stands for a live object.
bool IsLive(Handle target);

}  // namespace bd::app
