#include "platform/sys/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sys/private_temp.h"

namespace bd::sys {

std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        struct stat st {};
        if (lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_mode & 077) == 0) {
            std::string folder = runtime;
            if (folder.back() != '/') {
                folder.push_back('/');
            }
            return folder;
        }
    }
    return PrivateTempFolder();
}

}  // namespace bd::sys
