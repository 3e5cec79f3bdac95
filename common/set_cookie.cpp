#include <strings.h>

#include <string_view>

#include "common/cookie_record.h"
#include "common/string_utils.h"

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Trimmed(std::string text) {
    return TrimString(text);
}

}  // namespace

int ParseSetCookie(const char* headerValue, CookieRecords& list) {
    CookieRecord record;
    std::string text = headerValue != nullptr ? headerValue : "";
    ReplaceAll(text, "\r\n", ";");

    bool haveName = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string token = text.substr(start, end - start);
        start = end + 1;
        size_t first = token.find_first_not_of(" \t\r\n\v\f");
        if (first == std::string::npos) {
            continue;
        }
        token.erase(0, first);

        std::string key;
        std::string value;
        if (SplitKeyValue(token.c_str(), key, value)) {
            TrimString(key);
            if (EqualsNoCase(key, "Path")) {
                record.path = value;
            } else if (EqualsNoCase(key, "Domain")) {
                record.domain = value;
            } else if (EqualsNoCase(key, "Expires")) {
                record.expires = value;
                record.hasExpires = 1;
            } else if (EqualsNoCase(key, "Max-Age")) {
                record.maxAge = value;
            } else if (EqualsNoCase(key, "Size")) {
                record.size = value;
            } else if (EqualsNoCase(key, "SameSite")) {
                record.sameSite = value;
            } else if (!haveName) {
                record.name = key;
                record.value = value;
                haveName = true;
            }
        }
        std::string bare = Trimmed(token);
        if (EqualsNoCase(bare, "HttpOnly")) {
            record.httpOnly = 1;
        } else if (EqualsNoCase(bare, "Secure")) {
            record.secure = 1;
        }
    }
    list.push_back(std::move(record));
    return 0;
}
