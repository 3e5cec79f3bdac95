#include "common/qr_code_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "tests/support/debug_capture.h"

namespace {

bool IsBlack(const QRCodeBitmap& bmp, int x, int y) {
    const uint8_t* p = bmp.pixels.data() + (static_cast<size_t>(y) * bmp.width() + x) * 3;
    EXPECT_TRUE((p[0] == 0 && p[1] == 0 && p[2] == 0) ||
                (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF))
        << "pixel " << x << "," << y << " is neither black nor white";
    return p[0] == 0;
}

// The 7 x 7 finder pattern at the top left: black border, white ring, black 3 x 3 centre.
bool FinderModuleIsBlack(int mx, int my) {
    bool border = mx == 0 || my == 0 || mx == 6 || my == 6;
    bool centre = mx >= 2 && mx <= 4 && my >= 2 && my <= 4;
    return border || centre;
}

TEST(QRCodeImage, ShortTextGivesAVersionOneSymbol) {
    QRCodeBitmap bmp;
    ASSERT_TRUE(CreateQRCodeByAddress("abc", bmp));
    EXPECT_EQ(bmp.header.biWidth, 168);
    EXPECT_EQ(bmp.header.biHeight, -168);
    EXPECT_EQ(bmp.header.biBitCount, 24);
    EXPECT_EQ(bmp.size, 84672u);
    ASSERT_EQ(bmp.pixels.size(), 84672u);
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 56; ++x) {
            ASSERT_EQ(IsBlack(bmp, x, y), FinderModuleIsBlack(x / 8, y / 8)) << x << "," << y;
        }
    }
    // The separator right of the finder pattern is white.
    EXPECT_FALSE(IsBlack(bmp, 7 * 8, 0));
}

TEST(QRCodeImage, FailuresLeaveTheRecordUntouchedAndSaySo) {
    struct Case {
        std::string text;
        const char* message;
    };
    for (const Case& c : {Case{"", "CreateQRCodeByAddress strCode is empty\r\n"},
                          Case{std::string(3000, 'x'),
                               "CreateQRCodeByAddress QRcode_encodeString NULL returned\r\n"}}) {
        bdtest::DebugCapture debug;
        QRCodeBitmap bmp;
        EXPECT_FALSE(CreateQRCodeByAddress(c.text, bmp));
        EXPECT_TRUE(bmp.pixels.empty());
        EXPECT_EQ(bmp.size, 0u);
        EXPECT_EQ(debug.text(), c.message);
    }
}

TEST(QRCodeImage, ConcurrentCallsGiveIndependentImages) {
    QRCodeBitmap reference;
    ASSERT_TRUE(CreateQRCodeByAddress("https://127.0.0.1/qr?uuid=1234", reference));
    std::vector<QRCodeBitmap> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back(
            [&result] { CreateQRCodeByAddress("https://127.0.0.1/qr?uuid=1234", result); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result.pixels, reference.pixels);
    }
}

TEST(QRCodeImage, BitmapFileHasTheHeadersAViewerExpects) {
    QRCodeBitmap bmp;
    ASSERT_TRUE(CreateQRCodeByAddress("abc", bmp));
    std::vector<uint8_t> file = BitmapFileBytes(bmp);
    ASSERT_EQ(file.size(), 84672u + 54);
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(2), 84672u + 54);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(static_cast<int32_t>(u32(18)), 168);
    EXPECT_EQ(static_cast<int32_t>(u32(22)), -168);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(0, std::memcmp(file.data() + 54, bmp.pixels.data(), bmp.pixels.size()));
}

}  // namespace
