// The updater's reader of the apps server's apk-info answer. The answer is
// UTF-8 JSON; it is read as it is, so release notes keep every character.
#pragma once

#include <cstdint>
#include <string>

namespace bd::updater {

struct ApkInfo {
    int32_t isForcedUpdate = 0;
    std::u16string name;
    std::u16string downloadurl;
    std::u16string apkId;
    std::u16string message;
    std::u16string type;
    std::u16string version;
};

// 0 when the answer was accepted ("result" the integer 1 and "msg" an object),
// also when it holds no "apkInfo" object (nothing is set then); -1 otherwise.
int ParseApkInfo(const std::string& text, ApkInfo& info);

}  // namespace bd::updater
