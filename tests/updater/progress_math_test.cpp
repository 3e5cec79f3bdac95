/*
 * Checks the arithmetic that turns byte counts into the update window's range, position,
 * percentage and texts, and the test for acceptable package names. A ProgressRange is made once
 * from the Content-Length text and the file size at the start; its position is then set from the
 * current size, and the text is derived from both. Odd server input must still give a displayable
 * result.
 */
#include "updater/progress_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sys/text_convert.h"
#include "updater/download_worker.h"

namespace {

using namespace bd::updater;

constexpr int64_t kMiB = 1048576;

TEST(ProgressMath, RangePositionAndText) {
    struct Case {
        const char* name;
        std::u16string contentLength;
        int64_t sizeAtBegin;
        int64_t sizeNow;
        // In KiB, rounded down, from length plus starting size minus one. Resumed: 6291457 +
        // 4194304 - 1 = 10485760, so 10240. Fresh: 10485760 - 1 gives 10239. Without a length it
        // is just the starting size, so 2 MiB gives 2048.
        int32_t range;
        int32_t position;
        // Finished means that total and current size agree once cut to two decimals of a MiB. At
        // 5000 bytes short, 9.995 and 9.999 both cut to 9.99; at 20000 short, 9.98 differs and the
        // rest is shown.
        const char* text;
    } cases[] = {
        // A resumed 10 MiB package of which 4 MiB exist: the 206 announces the rest
        // from one byte before the end of the file.
        {"resume at 40%", u"6291457", 4 * kMiB, 4 * kMiB, 10240, 4096, "剩余:6.00MB"},
        {"fresh 10 MiB", u"10485760", 0, 5 * kMiB, 10239, 5120, "剩余:5.00MB"},
        {"done at the announced total", u"10485760", 0, 10 * kMiB - 1, 10239, 10239, "下载完成"},
        {"done once cut to two decimals agree", u"10485760", 0, 10 * kMiB - 5000, 10239, 10235,
         "下载完成"},
        {"not done one hundredth before", u"10485760", 0, 10 * kMiB - 20000, 10239, 10220,
         "剩余:0.02MB"},
        {"no Content-Length", u"", 0, 3 * kMiB, 0, 3072, "已下载:3.00MB"},
        {"no Content-Length, resumed", u"", 2 * kMiB, 3 * kMiB, 2048, 3072, "已下载:3.00MB"},
        {"length 0", u"0", 0, 0, 0, 0, "下载完成"},
        {"garbage length", u"abc", 0, 100, 0, 0, "下载完成"},
        {"past the total", u"1025", 0, 5 * kMiB, 1, 5120, "剩余:0.00MB"},
    };
    for (const auto& c : cases) {
        ProgressRange p = ProgressAtBegin(c.contentLength, c.sizeAtBegin);
        EXPECT_EQ(p.range, c.range) << c.name;
        // ProgressAtBegin only knows the start, so the position is filled in separately before the
        // text is asked for.
        p.position = ProgressPosition(c.sizeNow);
        EXPECT_EQ(p.position, c.position) << c.name;
        EXPECT_EQ(Utf16ToUtf8(ProgressText(p, c.sizeNow)), c.text) << c.name;
    }
}

TEST(ProgressMath, PercentAndBarNeverDivideByZero) {
    EXPECT_FALSE(ProgressPercent(0, 0).has_value());
    EXPECT_FALSE(ProgressPercent(11, 10).has_value()) << "past the range keeps the old tip";
    EXPECT_DOUBLE_EQ(*ProgressPercent(4096, 10240), 40.0);
    EXPECT_DOUBLE_EQ(*ProgressPercent(10, 10), 100.0);
    EXPECT_EQ(Utf16ToUtf8(PercentTip(40.0)), "鹰堂客户端更新程序 40.00%");
    // Rounded to two decimals, unlike the cut used to decide that a download is finished.
    EXPECT_EQ(Utf16ToUtf8(PercentTip(12.345)), "鹰堂客户端更新程序 12.35%");

    EXPECT_EQ(BarFraction(0, 0, 0), 0.0);
    // An empty range gives 0 whatever the position, which avoids the division. Positions outside a
    // real range are clamped to 0 or 1.
    EXPECT_EQ(BarFraction(0, 0, 5), 0.0);
    EXPECT_EQ(BarFraction(0, 10, 11), 1.0);
    EXPECT_EQ(BarFraction(0, 10, -3), 0.0);
    EXPECT_DOUBLE_EQ(BarFraction(0, 10240, 4096), 0.4);
}

TEST(PackageNames, OnlyPlainFileNames) {
    struct Case {
        // The name with a NUL inside is built with its length, 8 + 1 + 4 = 13, because a plain
        // literal would end at the NUL and test only "file.ini". Length is judged in UTF-8 bytes:
        // 84 Chinese characters take 252, and ".run" makes 256, too long although it is only 88
        // units.
        std::u16string name;
        bool plain;
    } cases[] = {
        {u"BrightdeskSetup.run", true},
        {u".run", true},
        {u"课堂 安装包.run", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"../Brightdesk", false},
        {u"a/b.run", false},
        {u"a\\b.run", false},
        {u"c:x.run", false},
        {std::u16string(u"file.ini\0.run", 13), false},
        {u"a\nb.run", false},
        {u"a\x7f.run", false},
        {u"a\x85.run", false},
        {std::u16string(250, u'a') + u".run", true},  // 254 bytes
        {std::u16string(252, u'a') + u".run", false},
        {std::u16string(84, u'课') + u".run", false},  // 256 bytes in UTF-8
        {std::u16string(300, u'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << Utf16ToUtf8(c.name);
    }
}

}  // namespace
