// A value that is only ever touched under its own lock.
#pragma once

#include <mutex>
#include <utility>

template <class T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // A copy taken under the lock: the whole old value or the whole new one.
    T Copy() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    // Swaps a complete new value in under one lock.
    void Replace(T value) {
        std::lock_guard lock(mutex_);
        std::swap(value_, value);
    }

    // Runs f(value) under the lock and returns what it returns.
    template <class F>
    decltype(auto) With(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }
    template <class F>
    decltype(auto) With(F&& f) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};
