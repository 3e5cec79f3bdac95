// Writing a whole buffer to a file descriptor, through short writes and
// interrupted calls.
#pragma once

#include <cstddef>

namespace bd::sys {

// False when the descriptor takes no more (the rest is then unwritten).
bool WriteAll(int fd, const void* data, size_t length);

}  // namespace bd::sys
