// The part of a picture that is drawn: the pixels whose alpha reaches a
// threshold, as a region built band by band (rows with the same runs share
// one band).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace bd::skin {

// Without a compositor a pixel of a shaped window shows when at least this
// opaque; fainter ones are left out of its bounding shape.
inline constexpr int kShownAlpha = 128;

// Pixels of `area` (image coordinates) with alpha >= minAlpha, moved by
// `offset`. An image without alpha counts as drawn everywhere.
QRegion AlphaRegion(const QImage& image, const QRect& area, int minAlpha, QPoint offset = QPoint());

// Whether no pixel of the image reaches `alpha`. An image without alpha is
// opaque everywhere.
bool FainterThan(const QImage& image, int alpha);

}  // namespace bd::skin
