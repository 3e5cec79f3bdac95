#include "platform/sys/write_failure.h"

#include <mutex>
#include <set>
#include <system_error>

#include "platform/sys/debug_output.h"

namespace bd::sys {

void TellWriteFailure(const char* function, const std::string& path, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard lock(mutex);
        if (!told.insert(path).second) {
            return;
        }
    }
    DebugPrintf("%s() | cannot write %s: %s\r\n", function, path.c_str(), reason.c_str());
}

void TellWriteFailure(const char* function, const std::string& path, int error) {
    TellWriteFailure(function, path, std::generic_category().message(error));
}

}  // namespace bd::sys
