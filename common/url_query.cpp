#include "common/url_query.h"

#include <algorithm>

std::string PercentEncode(std::string_view bytes, bool (*plain)(unsigned char)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (plain(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string EscapeQueryValue(std::string_view value) {
    return PercentEncode(value, [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '.' || c == '_' || c == '~';
    });
}

namespace {

bool BreaksQueryValue(char32_t c) {
    return c == '&' || c == '#' || c == '+' || c == '?' || c == '=' || c == ' ' || c < 0x20 ||
           c == 0x7F;
}

}  // namespace

std::string QueryValueAsGiven(std::string_view value) {
    return PercentEncode(value, [](unsigned char c) { return !BreaksQueryValue(c); });
}

std::wstring QueryValueAsGiven(std::wstring_view value) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(value.size());
    for (wchar_t c : value) {
        const auto code = static_cast<char32_t>(c);
        if (BreaksQueryValue(code)) {  // all of them below 0x80
            out += L'%';
            out += kHex[code >> 4];
            out += kHex[code & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string MaskQueryValues(std::string_view url, std::span<const std::string_view> keys) {
    url = url.substr(0, url.find('#'));
    size_t query = url.find('?');
    if (query == std::string_view::npos) {
        return std::string(url);
    }
    std::string out(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1);
    bool first = true;
    while (true) {
        size_t end = rest.find('&');
        std::string_view piece = rest.substr(0, end);
        if (!first) {
            out += '&';
        }
        first = false;
        size_t eq = piece.find('=');
        std::string_view name = piece.substr(0, eq);
        bool secret = std::find(keys.begin(), keys.end(), name) != keys.end();
        if (secret) {
            out.append(name);
            out += "=***";
        } else {
            out.append(piece);
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest = rest.substr(end + 1);
    }
    return out;
}
