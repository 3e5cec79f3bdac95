// The part of a picture that is drawn: the pixels whose alpha reaches a
// threshold, as a region built band by band (rows with the same runs share
// one band).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace bd::skin {

// Pixels of `area` (image coordinates) with alpha >= minAlpha, moved by
// `offset`. An image without alpha counts as drawn everywhere.
QRegion AlphaRegion(const QImage& image, const QRect& area, int minAlpha, QPoint offset = QPoint());

}  // namespace bd::skin
