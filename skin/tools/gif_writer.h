// A small GIF writer for the skin's animations: frames of one size, a
// 256-entry palette and per-pixel palette indices, looping forever.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <vector>

struct GifFrame {
    std::vector<std::uint8_t> indices;  // width * height
    int delayCs = 8;                    // hundredths of a second
};

bool WriteGif(const QString& path, int width, int height, const std::vector<QRgb>& palette,
              const std::vector<GifFrame>& frames);
