/*
 * Scans a picture's alpha row by row and collects the stretches that reach the threshold into
 * rectangles for one QRegion. Rows are compared with the band still open, and a band turns into
 * rectangles only when a different row or the end of the area closes it. The yes-or-no test at the
 * end uses the same pixel conversion and the same comparison, but stops at the first pixel that
 * reaches the threshold.
 */
#include "platform/skinui/alpha_region.h"

#include <vector>

namespace bd::skin {

namespace {

struct Run {
    int left;
    int right;  // exclusive
    bool operator==(const Run&) const = default;
};

// The image as 32-bit pixels whose alpha qAlpha reads.
QImage WithAlphaPixels(const QImage& source) {
    // Both named formats hold alpha in the top byte of a 32-bit pixel, so they are read as they
    // are; other formats cost a converted copy.
    return source.format() == QImage::Format_ARGB32_Premultiplied ||
                   source.format() == QImage::Format_ARGB32
               ? source
               : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QRegion AlphaRegion(const QImage& source, const QRect& wanted, int minAlpha, QPoint offset) {
    const QRect area = wanted & source.rect();
    if (area.isEmpty()) {
        return {};
    }
    if (!source.hasAlphaChannel()) {
        return QRegion(area.translated(offset));
    }
    const QImage image = WithAlphaPixels(source);

    // Bands as QRegion::setRects wants them: Y-X sorted, one height per band,
    // no two bands alike one above the other.
    std::vector<QRect> rects;
    std::vector<Run> band;
    std::vector<Run> row;
    int bandTop = area.top();
    // `bottom` is exclusive while QRect's corner points are inclusive, hence the two subtractions.
    // Run {3, 6} in a band from row 10 closed at 12 gives the corners (3, 10) and (5, 11). A band
    // without runs adds nothing.
    auto closeBand = [&](int bottom) {
        for (const Run& run : band) {
            rects.emplace_back(QPoint(run.left, bandTop) + offset,
                               QPoint(run.right - 1, bottom - 1) + offset);
        }
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        row.clear();
        int x = area.left();
        while (x <= area.right()) {
            while (x <= area.right() && qAlpha(line[x]) < minAlpha) {
                ++x;
            }
            if (x > area.right()) {
                break;
            }
            const int start = x;
            while (x <= area.right() && qAlpha(line[x]) >= minAlpha) {
                ++x;
            }
            row.push_back({start, x});
        }
        // The first row only opens a band; closing one here would add rectangles of no height.
        if (y == area.top()) {
            band = row;
        } else if (row != band) {
            closeBand(y);
            band = row;
            bandTop = y;
        }
    }
    // No differing row follows the last band, so it is closed here, one past the last row.
    closeBand(area.bottom() + 1);
    QRegion region;
    if (!rects.empty()) {
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    }
    return region;
}

bool FainterThan(const QImage& source, int alpha) {
    if (source.isNull()) {
        return true;
    }
    if (!source.hasAlphaChannel()) {
        // Opaque pixels have alpha 255, so only a threshold above that leaves them fainter.
        return alpha > 255;
    }
    const QImage image = WithAlphaPixels(source);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= alpha) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace bd::skin
