#include "common/plain_file_name.h"

#include <algorithm>

#include "platform/sys/text_convert.h"

bool IsPlainFileName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") {
        return false;
    }
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c == L':' || c < 0x20 || c == 0x7F ||
            (c >= 0x80 && c <= 0x9F)) {
            return false;
        }
    }
    return true;
}

bool IsStorableFileName(std::wstring_view name) {
    return IsPlainFileName(name) && WideToUtf8(name).size() <= kMaxFileNameBytes;
}

std::string DownloadFileName(std::string_view suggested) {
    std::string_view name = suggested.substr(suggested.find_last_of('/') + 1);
    name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
    return name.empty() ? std::string(kDefaultDownloadName) : std::string(name);
}
