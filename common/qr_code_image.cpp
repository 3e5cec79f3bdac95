#include "common/qr_code_image.h"

#include <qrencode.h>

#include <memory>
#include <mutex>

#include "common/process_objects.h"
#include "platform/sys/debug_output.h"

namespace {

struct QRcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

template <class T>
void PutLittleEndian(std::vector<uint8_t>& out, T value) {
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

}  // namespace

bool CreateQRCodeByAddress(std::string text, QRCodeBitmap& bitmap) {
    if (text.empty()) {
        bd::sys::DebugOutput("CreateQRCodeByAddress strCode is empty\r\n");
        return false;
    }
    std::unique_ptr<QRcode, QRcodeDeleter> code;
    {
        std::lock_guard lock(qrLock);
        code.reset(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
    }
    if (!code) {
        bd::sys::DebugOutput("CreateQRCodeByAddress QRcode_encodeString NULL returned\r\n");
        return false;
    }
    const int modules = code->width;
    const int side = modules * kQRPixelsPerModule;
    const size_t rowBytes = static_cast<size_t>(side) * 3;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(side), 0xFF);
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            if ((code->data[row * modules + column] & 1) == 0) {
                continue;
            }
            for (int y = 0; y < kQRPixelsPerModule; ++y) {
                uint8_t* line = pixels.data() +
                                static_cast<size_t>(row * kQRPixelsPerModule + y) * rowBytes +
                                static_cast<size_t>(column * kQRPixelsPerModule) * 3;
                std::fill(line, line + kQRPixelsPerModule * 3, 0x00);
            }
        }
    }
    bitmap.header = BitmapInfoHeader{};
    bitmap.header.biWidth = side;
    bitmap.header.biHeight = -side;
    bitmap.size = static_cast<uint32_t>(pixels.size());
    bitmap.pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> BitmapFileBytes(const QRCodeBitmap& bitmap) {
    std::vector<uint8_t> out;
    out.reserve(54 + bitmap.pixels.size());
    out.push_back('B');
    out.push_back('M');
    PutLittleEndian<uint32_t>(out, bitmap.size + 54);
    PutLittleEndian<uint32_t>(out, 0);
    PutLittleEndian<uint32_t>(out, 54);
    const BitmapInfoHeader& h = bitmap.header;
    PutLittleEndian(out, h.biSize);
    PutLittleEndian(out, h.biWidth);
    PutLittleEndian(out, h.biHeight);
    PutLittleEndian(out, h.biPlanes);
    PutLittleEndian(out, h.biBitCount);
    PutLittleEndian(out, h.biCompression);
    PutLittleEndian(out, h.biSizeImage);
    PutLittleEndian(out, h.biXPelsPerMeter);
    PutLittleEndian(out, h.biYPelsPerMeter);
    PutLittleEndian(out, h.biClrUsed);
    PutLittleEndian(out, h.biClrImportant);
    out.insert(out.end(), bitmap.pixels.begin(), bitmap.pixels.end());
    return out;
}
