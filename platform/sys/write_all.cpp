#include "platform/sys/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace bd::sys {

bool WriteAll(int fd, const void* data, size_t length) {
    const auto* in = static_cast<const unsigned char*>(data);
    while (length > 0) {
        ssize_t n = write(fd, in, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        in += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace bd::sys
