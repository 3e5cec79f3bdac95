#include "platform/app/message_event.h"

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <mutex>
#include <unordered_map>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace bd::app {

namespace {

// Qt's posted-event queue hands an event to the receiver's thread under a
// lock of its own, which ThreadSanitizer cannot see in an uninstrumented Qt:
// the poster releases the event and the receiver acquires it, so the hand-off
// is known to it. Nothing in other builds.
void ReleaseToReceiver([[maybe_unused]] QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(event);
#endif
}

void AcquireFromPoster([[maybe_unused]] QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event);
#endif
}

// Posts a new message event to `target`.
void PostNew(QObject* target, UINT id, WPARAM wParam, LPARAM lParam) {
    auto* event = new MessageEvent(id, wParam, lParam);
    ReleaseToReceiver(event);
    QCoreApplication::postEvent(target, event);
}

// One lock covers lookup and posting, and the endpoint takes it to leave, so a
// post never starts on an object whose destruction has begun.
struct Registry {
    std::mutex mutex;
    std::unordered_map<Handle, QObject*> receivers;
    Handle next = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

MessageEvent::MessageEvent(UINT id_, WPARAM w, LPARAM l)
    : QEvent(EventType()), id(id_), wParam(w), lParam(l) {}

QEvent::Type MessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MessageEvent* AsMessage(QEvent* event) {
    if (event != nullptr) {
        AcquireFromPoster(event);
    }
    if (event == nullptr || event->type() != MessageEvent::EventType()) {
        return nullptr;
    }
    return static_cast<MessageEvent*>(event);
}

Endpoint::Endpoint(QObject* receiver) : receiver_(receiver) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    handle_ = r.next++;
    r.receivers.emplace(handle_, receiver);
}

Endpoint::~Endpoint() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.receivers.erase(handle_);
}

bool PostMessage(Handle target, UINT id, WPARAM wParam, LPARAM lParam) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.receivers.find(target);
    if (it == r.receivers.end()) {
        return false;
    }
    PostNew(it->second, id, wParam, lParam);
    return true;
}

bool PostMessage(QObject* target, UINT id, WPARAM wParam, LPARAM lParam) {
    if (target == nullptr) {
        return false;
    }
    PostNew(target, id, wParam, lParam);
    return true;
}

LRESULT SendMessage(QObject* target, UINT id, WPARAM wParam, LPARAM lParam) {
    if (target == nullptr) {
        return 0;
    }
    MessageEvent event(id, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}

bool IsLive(Handle target) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.receivers.count(target) != 0;
}

}  // namespace bd::app
