#include "common/string_utils.h"

#include <cstring>

std::string UrlEncode(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                     c == '/' || c == '.';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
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
