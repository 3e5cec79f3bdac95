// Single-instance lock, in place of a named mutex: an exclusive flock on
// "<runtime folder><name>.lock", held for the life of the object. The kernel
// drops it when the process ends, so no stale lock survives a crash.
#pragma once

#include <string>

namespace bd::sys {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of `name` without waiting. False when another holder has
    // it (or the lock file cannot be opened); the object then holds nothing.
    bool TryAcquire(const std::string& name);
    bool held() const { return fd_ >= 0; }
    void Release();

    // Path of the lock file for `name` (empty when there is no runtime folder).
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace bd::sys
