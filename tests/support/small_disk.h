// A small file system of its own over a test's folder (a tmpfs of a few MB),
// so that a program meets a disk that runs out of room. Mounting needs root
// (CAP_SYS_ADMIN): where it cannot be done, ok() is false and reason() says
// why, for the test to skip with.
#pragma once

#include <cstddef>
#include <string>

namespace bdtest {

class SmallDisk {
public:
    // Mounts it over `folder` (created when missing), `bytes` large.
    SmallDisk(const std::string& folder, size_t bytes);
    // Unmounts it; what it held goes with it.
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    // Gives it another size, keeping what it holds.
    bool Resize(size_t bytes);

private:
    std::string folder_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace bdtest
