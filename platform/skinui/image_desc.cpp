/*
 * Turns layout strings into image descriptions and cuts rectangles into the nine pieces of a
 * stretched image. The parser walks the key=value pairs from left to right, so a repeated key
 * keeps its last value. SliceNine splits source and target by the same steps, so that equal
 * indexes belong together.
 */
#include "platform/skinui/image_desc.h"

#include <algorithm>

#include "platform/skinui/attribute_values.h"

namespace bd::skin {

ImageDesc ParseImageDesc(const QString& text) {
    ImageDesc desc;
    if (!text.contains(u'=')) {
        desc.file = text.trimmed();
        return desc;
    }
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        int keyStart = i;
        while (i < n && text[i] != u'=' && !text[i].isSpace()) {
            ++i;
        }
        QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        // A word without "=" ends the parsing, and what was read before it stays. Past this point
        // each turn consumes at least the "=", so the loop comes to an end.
        if (i >= n || text[i] != u'=') {
            break;
        }
        ++i;
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        QString value;
        if (i < n && (text[i] == u'\'' || text[i] == u'"')) {
            QChar quote = text[i++];
            int valueStart = i;
            // A missing closing quote makes the value run to the end of the text, taking later
            // keys with it.
            while (i < n && text[i] != quote) {
                ++i;
            }
            value = text.mid(valueStart, i - valueStart);
            if (i < n) {
                ++i;
            }
        } else {
            int valueStart = i;
            while (i < n && !text[i].isSpace()) {
                ++i;
            }
            value = text.mid(valueStart, i - valueStart);
        }
        if (key == u"file") {
            desc.file = value;
        } else if (key == u"source") {
            desc.source = ParseRectLTRB(value);
        } else if (key == u"dest") {
            desc.dest = ParseRectLTRB(value);
        } else if (key == u"corner") {
            desc.corner = ParseMargins(value);
        } else if (key == u"hole") {
            desc.hole = ParseBool(value);
        } else if (key == u"fade") {
            desc.fade = std::clamp(ParseInt(value), 0, 255);
        }
        // Other keys (mask, xtiled, ytiled) are accepted and not used.
    }
    return desc;
}

namespace {
// Splits [start, start+length) into three spans: a, middle, b (clamped so the
// two ends never overlap).
void Spans(int start, int length, int a, int b, int out[4]) {
    // The first end takes its size before the second: with start 0, length 10, a = 8 and b = 6, b
    // is cut to 2 and the bounds are 0, 8, 8, 10, leaving an empty middle. The length must not be
    // negative, as std::clamp needs its low bound first.
    a = std::clamp(a, 0, length);
    b = std::clamp(b, 0, length - a);
    out[0] = start;
    out[1] = start + a;
    out[2] = start + length - b;
    out[3] = start + length;
}
}  // namespace

NineSlice SliceNine(const QRect& source, const QMargins& sourceCorner, const QRect& target,
                    const QMargins& targetCorner) {
    int sx[4], sy[4], tx[4], ty[4];
    Spans(source.x(), source.width(), sourceCorner.left(), sourceCorner.right(), sx);
    Spans(source.y(), source.height(), sourceCorner.top(), sourceCorner.bottom(), sy);
    Spans(target.x(), target.width(), targetCorner.left(), targetCorner.right(), tx);
    Spans(target.y(), target.height(), targetCorner.top(), targetCorner.bottom(), ty);
    NineSlice slice;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Row by row, so 0, 2, 6 and 8 are the corners and 4 is the middle. Neighbours share a
            // bound, which leaves no gap or overlap between pieces.
            int k = row * 3 + col;
            slice.source[k] = QRect(QPoint(sx[col], sy[row]),
                                    QSize(sx[col + 1] - sx[col], sy[row + 1] - sy[row]));
            slice.target[k] = QRect(QPoint(tx[col], ty[row]),
                                    QSize(tx[col + 1] - tx[col], ty[row + 1] - ty[row]));
        }
    }
    return slice;
}

}  // namespace bd::skin
