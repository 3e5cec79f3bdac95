// Single-instance lock, in place of a named mutex: an exclusive flock on
// "<runtime folder><name>.lock", held for the life of the object. The kernel
// drops it when the process ends, so no stale lock survives a crash.
#pragma once

#include <string>

namespace bd::sys {

class InstanceLock {
public:
    enum class Result {
        Acquired,
        HeldElsewhere,  // another holder has it: the program already runs
        Unavailable,    // no lock file can be had (no private folder, a bad name)
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of `name` without waiting. Only a lock that another
    // holder has reads as HeldElsewhere; the object then holds nothing.
    Result Acquire(const std::string& name);
    // Acquire() == Acquired.
    bool TryAcquire(const std::string& name) { return Acquire(name) == Result::Acquired; }
    bool held() const { return fd_ >= 0; }
    void Release();

    // Path of the lock file for `name` (empty when there is no runtime folder).
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace bd::sys
