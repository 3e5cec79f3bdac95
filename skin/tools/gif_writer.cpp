#include "skin/tools/gif_writer.h"

#include <QFile>

namespace {

void Put16(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

// LZW with 9-bit codes only: every pixel goes out as its literal code and a
// clear code follows before the table would need 10 bits. Larger than real
// LZW, but simple, and every decoder reads it.
QByteArray EncodePixels(const std::vector<std::uint8_t>& indices) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    QByteArray bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    auto putCode = [&](int code) {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += 9;
        while (bits >= 8) {
            bytes.append(static_cast<char>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    putCode(kClear);
    int sinceClear = 0;
    for (std::uint8_t index : indices) {
        if (sinceClear == 250) {
            putCode(kClear);
            sinceClear = 0;
        }
        putCode(index);
        ++sinceClear;
    }
    putCode(kEnd);
    if (bits > 0) {
        bytes.append(static_cast<char>(buffer & 0xFF));
    }
    QByteArray blocks;
    blocks.append(static_cast<char>(8));  // minimum code size
    for (int i = 0; i < bytes.size(); i += 255) {
        const int n = std::min(255, static_cast<int>(bytes.size()) - i);
        blocks.append(static_cast<char>(n));
        blocks.append(bytes.constData() + i, n);
    }
    blocks.append(static_cast<char>(0));
    return blocks;
}

}  // namespace

bool WriteGif(const QString& path, int width, int height, const std::vector<QRgb>& palette,
              const std::vector<GifFrame>& frames) {
    QByteArray out("GIF89a");
    Put16(out, width);
    Put16(out, height);
    out.append(static_cast<char>(0xF7));  // global colour table of 256 entries
    out.append(static_cast<char>(0));
    out.append(static_cast<char>(0));
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    Put16(out, 0);
    out.append(static_cast<char>(0));
    for (const GifFrame& frame : frames) {
        out.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame
        Put16(out, frame.delayCs);
        out.append(static_cast<char>(0));
        out.append(static_cast<char>(0));
        out.append(static_cast<char>(0x2C));
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, width);
        Put16(out, height);
        out.append(static_cast<char>(0));
        out.append(EncodePixels(frame.indices));
    }
    out.append(static_cast<char>(0x3B));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return file.write(out) == out.size();
}
