// The updater's images, drawn in code: the dialog's picture (139 x 263 at
// 96 DPI, scaled for the DPI given) and
// the window and tray icon in sizes from 16 to 256 pixels.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace bd::updater {

QPixmap UpdaterPicture(int dpi);
QIcon UpdaterIcon();

}  // namespace bd::updater
