/*
 * Mounts a size-limited tmpfs over a folder for the object's lifetime. The constructor records
 * either success or a reason, and Resize and the destructor touch the folder only after a
 * successful mount.
 */
#include "tests/support/small_disk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bdtest {
namespace {

std::string SizeOption(size_t bytes) {
    return "size=" + std::to_string(bytes) + ",mode=0755";
}

}  // namespace

SmallDisk::SmallDisk(const std::string& folder, size_t bytes) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Programs run from it: no noexec.
    if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, SizeOption(bytes).c_str()) ==
        0) {
        mounted_ = true;
    } else {
        reason_ = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) +
                  "); this needs root";
    }
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        // A lazy unmount detaches the folder even while something still has files open there.
        umount2(folder_.c_str(), MNT_DETACH);
    }
}

bool SmallDisk::Resize(size_t bytes) {
    // The remount repeats the flags of the first mount, since a remount sets them anew.
    return mounted_ && mount("tmpfs", folder_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV,
                             SizeOption(bytes).c_str()) == 0;
}

}  // namespace bdtest
