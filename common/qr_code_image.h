// The QR symbol of the QR login content as a 24-bit top-down bitmap: black
// modules on white, eight pixels per module, no quiet zone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 40-byte bitmap information header, field for field.
struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // negative: rows run top-down
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 24;
    uint32_t biCompression = 0;  // BI_RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct QRCodeBitmap {
    BitmapInfoHeader header;
    std::vector<uint8_t> pixels;  // rows of blue, green, red
    uint32_t size = 0;            // bytes of pixel rows

    int width() const { return header.biWidth; }
};

constexpr int kQRPixelsPerModule = 8;

// Encodes the bytes (smallest version, level L, 8-bit mode). False, with the
// record untouched, when the text is empty or too long for any symbol.
bool CreateQRCodeByAddress(std::string text, QRCodeBitmap& bitmap);

// The whole .bmp file of a bitmap: 14-byte file header, the information
// header (little-endian) and the pixel rows.
std::vector<uint8_t> BitmapFileBytes(const QRCodeBitmap& bitmap);
