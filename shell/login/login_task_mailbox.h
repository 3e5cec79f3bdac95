// How the login window's threads hand work to the window: a task goes into
// the mailbox, then a bare message is posted to the window's handle. The
// threads share the mailbox, not the window, so a window that has gone is
// never touched; its tasks simply die with the last holder of the mailbox.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/app/message_event.h"

class CUserLoginFrame;

class LoginTaskMailbox {
public:
    using Task = std::function<void(CUserLoginFrame&)>;

    LoginTaskMailbox(bd::app::Handle window, bd::app::UINT message)
        : window_(window), message_(message) {}

    // Any thread.
    void Post(Task task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        bd::app::PostMessage(window_, message_, 0, 0);
    }

    // The window's thread: takes every task left so far.
    std::deque<Task> TakeAll() {
        std::lock_guard lock(mutex_);
        std::deque<Task> tasks;
        tasks.swap(tasks_);
        return tasks;
    }

    bd::app::Handle window() const { return window_; }

private:
    const bd::app::Handle window_;
    const bd::app::UINT message_;
    std::mutex mutex_;
    std::deque<Task> tasks_;
};
