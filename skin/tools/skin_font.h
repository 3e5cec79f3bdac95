// The typeface every text drawn into the skin's images uses.
#pragma once

#include <QFont>
#include <QString>

inline QFont SkinFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
