// Image description strings of the layout files: a bare file name, or
// "file='a.png' source='l,t,r,b' dest='l,t,r,b' corner='l,t,r,b' hole='true'
// fade='255'". source is in image pixels, dest and corner in 96-DPI pixels of
// the control; corner asks for nine-slice stretching and hole leaves the
// middle out.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

namespace bd::skin {

struct ImageDesc {
    QString file;
    std::optional<QRect> source;
    std::optional<QRect> dest;
    QMargins corner;
    bool hole = false;
    int fade = 255;

    bool empty() const { return file.isEmpty(); }
};

ImageDesc ParseImageDesc(const QString& text);

// Where the nine pieces go: the corners keep their size, edges stretch one way,
// the middle both. Pieces with no area are left out by the caller.
struct NineSlice {
    QRect source[9];
    QRect target[9];
};
NineSlice SliceNine(const QRect& source, const QMargins& sourceCorner, const QRect& target,
                    const QMargins& targetCorner);

}  // namespace bd::skin
