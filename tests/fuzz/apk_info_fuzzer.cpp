// libFuzzer target: the apk-info answer as both programs read it, the main
// program's reader (with its package suffix) and the updater's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/apk_info.h"
#include "tests/fuzz/fuzz_input.h"
#include "updater/apk_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(bdfuzz::AsText(data, size));
    ApkInfo client;
    CUpdateHttpClient::ParseApkInfo(answer, client);
    bd::updater::ApkInfo updater;
    bd::updater::ParseApkInfo(answer, updater);
    return 0;
}
