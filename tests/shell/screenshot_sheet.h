// What the screenshot programs share: a window drawn onto a picture, and the
// pictures saved each on its own and stacked onto one sheet.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace bdtest {

using Shots = std::vector<std::pair<QString, QImage>>;

// The window with its children, drawn over a page of the colour.
QImage Picture(QWidget& window, const QColor& page);

// Saves each shot beside `output` as "<base>-<name>.png" and all of them, one
// below the other, as `output`. 1 (after saying so) when a shot is empty or
// the sheet cannot be saved, else 0.
int SaveSheet(const QString& program, const QString& output, const Shots& shots);

}  // namespace bdtest
