// The window's progress arithmetic, kept apart from the widgets so that every
// case can be checked as a table: range and position in KiB, totals in MB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bd::updater {

struct ProgressRange {
    int32_t range = 0;     // (total + size at begin) / 1024
    int32_t position = 0;  // size / 1024
    double totalMb = 0;    // (total + size at begin) / 1048576
    bool totalKnown = false;
};

// At the download's begin: total = Content-Length − 1 (0 without one), plus
// what the file already holds.
ProgressRange ProgressAtBegin(const std::u16string& contentLength, int64_t sizeAtBegin);

int32_t ProgressPosition(int64_t size);

// The bar's text for the file's current size: "下载完成" once the total and the
// file, in MB cut to two decimals, agree; otherwise "剩余:x.xxMB". Without a
// known total, the size downloaded so far.
std::u16string ProgressText(const ProgressRange& progress, int64_t size);

// position ÷ range × 100, when the range is not 0 and the position has not passed it.
std::optional<double> ProgressPercent(int32_t position, int32_t range);
// The icon's tip for a percentage: "鹰堂客户端更新程序 12.34%".
std::u16string PercentTip(double percent);

// The fraction of a bar to fill, in [0, 1]; 0 for an empty range.
double BarFraction(int32_t low, int32_t high, int32_t position);

}  // namespace bd::updater
