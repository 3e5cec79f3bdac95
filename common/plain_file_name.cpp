#include "common/plain_file_name.h"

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
