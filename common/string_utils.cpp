#include "common/string_utils.h"

#include "common/url_query.h"

#include <cstring>

std::string UrlEncode(const std::string& bytes) {
    return PercentEncode(bytes, [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '/' || c == '.';
    });
}

bool SplitKeyValue(const char* text, std::string& key, std::string& value) {
    if (text == nullptr) {
        return false;
    }
    const char* eq = std::strchr(text, '=');
    if (eq == nullptr) {
        return false;
    }
    key.assign(text, eq);
    value.assign(eq + 1);
    return true;
}

std::string TrimString(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
    } else {
        text.erase(text.find_last_not_of(' ') + 1);
        text.erase(0, first);
    }
    return text;
}

std::wstring TrimWideString(std::wstring text) {
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        return {};
    }
    text.erase(text.find_last_not_of(L' ') + 1);
    text.erase(0, first);
    return text;
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) {
        return;
    }
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        text.replace(pos, pattern.size(), replacement);
        pos += replacement.size();
    }
}

bool IsDigitKey(unsigned virtualKey) {
    return (virtualKey >= '0' && virtualKey <= '9') ||
           (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9);
}
