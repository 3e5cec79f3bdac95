// libFuzzer target: the launch argument, read for the account and masked for
// the debug log. A masked object must be JSON again, with every top-level
// password shown as "***".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/user_info.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string argument(bdfuzz::AsText(data, size));
    std::wstring name, password, fid;
    ParseUserInfoJson(argument, name, password, fid);

    const std::string masked = MaskLaunchArgument(argument);
    if (masked.front() == '<') {
        return 0;
    }
    std::wstring maskedPassword = L"none";
    if (ParseUserInfoJson(masked, name, maskedPassword, fid) != 0) {
        std::abort();  // the mask wrote something that is not JSON
    }
    if (maskedPassword != L"none" && maskedPassword != L"***") {
        std::abort();  // a password shows
    }
    return 0;
}
