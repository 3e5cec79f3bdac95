// libFuzzer target: the name a page's download is proposed under, from any
// suggested name. It must be one visible file name in the download folder
// (no '/', not "." or "..", no leading dot) and, unless it is the default
// name, the end of what the page suggested.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/plain_file_name.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view suggested = bdfuzz::AsText(data, size);
    const std::string name = DownloadFileName(suggested);
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) {
        std::abort();
    }
    if (name != kDefaultDownloadName && !suggested.ends_with(name)) {
        std::abort();
    }
    return 0;
}
