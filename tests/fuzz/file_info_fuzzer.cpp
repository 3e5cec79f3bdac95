// libFuzzer target: the file-info JSON the devices read, built from any five
// texts (the input split at NUL bytes). It must always be one JSON object that
// reads back to exactly those texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "classlink/pushed_file.h"
#include "common/outside_json.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (char c : bdfuzz::AsText(data, size)) {
        if (c == '\0' && parts.size() < 5) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    parts.resize(5);
    const int fileSize = static_cast<int>(size) - 1000;
    const std::string json =
        bd::classlink::BuildFileInfoJson(parts[0], parts[1], parts[2], fileSize, parts[4]);
    rapidjson::Document doc;
    if (!ReadOutsideJson(json, doc) || !doc.IsObject() || doc.MemberCount() != 5) {
        std::abort();
    }
    const char* keys[] = {"fileId", "fileName", "stuffix", "fileSize", "fileUrl"};
    const std::string expected[] = {parts[0], parts[1], parts[2], std::to_string(fileSize),
                                    parts[4]};
    for (int i = 0; i < 5; ++i) {
        const rapidjson::Value& value = doc[keys[i]];
        if (!value.IsString() ||
            std::string(value.GetString(), value.GetStringLength()) != expected[i]) {
            std::abort();
        }
    }
    return 0;
}
