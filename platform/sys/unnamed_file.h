// Files that no path leads to: made with O_TMPFILE on the file system of a
// folder, reached only through their descriptors. What is written there
// cannot be replaced by a rename, nor opened by anyone who looks for it.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/sys/unique_fd.h"

namespace bd::sys {

// A new empty file without a name on the file system of `folder`, open for
// writing (close-on-exec); not ok() with errno set when none can be made.
UniqueFd CreateUnnamedFile(const std::string& folder, mode_t mode);

// A read-only descriptor (close-on-exec) of the very file `fd` has open, so
// that the writing one can be closed (a file open for writing cannot run).
UniqueFd ReopenReadOnly(int fd);

}  // namespace bd::sys
