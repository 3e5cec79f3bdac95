#include "updater/progress_math.h"

#include <algorithm>
#include <cstdio>

#include "platform/sys/text_convert.h"
#include "updater/ask.h"

namespace bd::updater {
namespace {

constexpr double kMb = 1048576.0;

int64_t LeadingNumber(const std::u16string& text) {
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9' || value > (INT64_MAX - 9) / 10) {
            break;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

int32_t Kib(int64_t bytes) {
    return static_cast<int32_t>(std::clamp<int64_t>(bytes / 1024, 0, INT32_MAX));
}

// "<prefix><value with two decimals><suffix>"
std::u16string WithTwoDecimals(const char* prefix, double value, const char* suffix) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%.2f%s", prefix, value, suffix);
    return Utf8ToUtf16(buffer);
}

}  // namespace

ProgressRange ProgressAtBegin(const std::u16string& contentLength, int64_t sizeAtBegin) {
    ProgressRange p;
    p.totalKnown = !contentLength.empty();
    const int64_t total = p.totalKnown ? std::max<int64_t>(LeadingNumber(contentLength) - 1, 0) : 0;
    const int64_t whole = total + std::max<int64_t>(sizeAtBegin, 0);
    p.range = Kib(whole);
    p.position = Kib(sizeAtBegin);
    p.totalMb = static_cast<double>(whole) / kMb;
    return p;
}

int32_t ProgressPosition(int64_t size) {
    return Kib(size);
}

std::u16string ProgressText(const ProgressRange& progress, int64_t size) {
    const double fileMb = static_cast<double>(size) / kMb;
    if (!progress.totalKnown) {
        return WithTwoDecimals("已下载:", fileMb, "MB");
    }
    if (static_cast<int64_t>(progress.totalMb * 100) == static_cast<int64_t>(fileMb * 100)) {
        return u"下载完成";
    }
    return WithTwoDecimals("剩余:", std::max(progress.totalMb - fileMb, 0.0), "MB");
}

std::optional<double> ProgressPercent(int32_t position, int32_t range) {
    if (range == 0) {
        return std::nullopt;
    }
    const double fraction = static_cast<double>(position) / range;
    if (fraction > 1) {
        return std::nullopt;
    }
    return fraction * 100;
}

std::u16string PercentTip(double percent) {
    return std::u16string(kCaption) + WithTwoDecimals(" ", percent, "%");
}

double BarFraction(int32_t low, int32_t high, int32_t position) {
    if (high <= low) {
        return 0;
    }
    return std::clamp(static_cast<double>(position - low) / (high - low), 0.0, 1.0);
}

}  // namespace bd::updater
