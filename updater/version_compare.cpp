#include "updater/version_compare.h"

#include <array>

namespace bd::updater {
namespace {

constexpr size_t kPartLength = 19;

// The four parts' values as digit strings without leading zeros ("" for 0).
std::array<std::u16string, 4> Parts(const std::u16string& text) {
    std::array<std::u16string, 4> parts;
    size_t pos = 0;
    for (auto& part : parts) {
        if (pos > text.size()) {
            break;
        }
        size_t dot = text.find(u'.', pos);
        if (dot == std::u16string::npos) {
            dot = text.size();
        }
        const std::u16string field = text.substr(pos, std::min(dot - pos, kPartLength));
        size_t digits = 0;
        while (digits < field.size() && field[digits] >= u'0' && field[digits] <= u'9') {
            ++digits;
        }
        size_t zeros = 0;
        while (zeros < digits && field[zeros] == u'0') {
            ++zeros;
        }
        part = field.substr(zeros, digits - zeros);
        pos = dot + 1;
    }
    return parts;
}

int CompareNumbers(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return a.size() > b.size() ? 1 : -1;
    }
    int c = a.compare(b);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

}  // namespace

int CompareVersions(const std::u16string& server, const std::u16string& installed) {
    if (installed.empty()) {
        return 1;
    }
    const auto s = Parts(server);
    const auto i = Parts(installed);
    for (size_t k = 0; k < s.size(); ++k) {
        if (int c = CompareNumbers(s[k], i[k]); c != 0) {
            return c;
        }
    }
    return 0;
}

}  // namespace bd::updater
