/*
 * Holds an exclusive flock through one open descriptor, which is the object's whole state: -1
 * means nothing is held. Acquire keeps the descriptor only once flock succeeds, a move hands it
 * on, and Release closes it to drop the lock. The lock file itself is not removed.
 */
#include "platform/sys/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/sys/runtime_folder.h"

namespace bd::sys {

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::string InstanceLock::LockPath(const std::string& name) {
    std::string folder = RuntimeFolder();
    return folder.empty() ? std::string() : folder + name + ".lock";
}

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
    // Any earlier lock goes first, so a failed call leaves nothing held.
    Release();
    if (name.find('/') != std::string::npos) {
        return Result::Unavailable;
    }
    std::string path = LockPath(name);
    if (path.empty()) {
        return Result::Unavailable;
    }
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Result::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

}  // namespace bd::sys
