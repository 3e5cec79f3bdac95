// A call the worker hands to the window's thread and waits for, as a sent
// window message: the worker goes on once the call has run, or has been
// dropped with its window, or once the worker is cancelled.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace bd::updater {

// Runs `call` in `receiver`'s thread and returns when it is done there.
template <typename Call>
void SendToWindowThread(QObject* receiver, Call call, const std::atomic<bool>& cancel) {
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    // Goes with the queued call, whether that ran or was dropped.
    struct Done {
        explicit Done(std::shared_ptr<State> s) : state(std::move(s)) {}
        Done(const Done&) = delete;
        Done& operator=(const Done&) = delete;
        std::shared_ptr<State> state;
        ~Done() {
            std::lock_guard lock(state->mutex);
            state->finished = true;
            state->done.notify_all();
        }
    };
    auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call), done = std::make_shared<Done>(state)]() mutable { call(); },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    // The cancel flag is set without a notice; look at it now and then.
    while (!state->finished && !cancel.load()) {
        state->done.wait_for(lock, std::chrono::milliseconds(50));
    }
}

}  // namespace bd::updater
