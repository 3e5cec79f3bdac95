#include "platform/sys/unnamed_file.h"

#include <fcntl.h>

namespace bd::sys {

UniqueFd CreateUnnamedFile(const std::string& folder, mode_t mode) {
    // O_EXCL: the file can never be given a name afterwards either.
    return UniqueFd(open(folder.c_str(), O_TMPFILE | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
}

UniqueFd ReopenReadOnly(int fd) {
    // The /proc link opens the file itself, not whatever a name resolves to.
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    return UniqueFd(open(link.c_str(), O_RDONLY | O_CLOEXEC));
}

}  // namespace bd::sys
