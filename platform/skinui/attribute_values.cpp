/*
 * Turns attribute texts into numbers, colours and geometry without an error result: the number
 * readers stop at the first character that does not fit and return what they have so far. Margins,
 * rectangles and sizes all go through ParseQuad and from there through ParseInt, so its limit
 * holds for each number read.
 */
#include "platform/skinui/attribute_values.h"

#include <algorithm>

#include <QStringList>

namespace bd::skin {

std::uint32_t ParseColourValue(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].unicode() >= 1 && text[i].unicode() <= 32) {
        ++i;
    }
    if (i < text.size() && text[i] == u'#') {
        ++i;
    }
    std::uint64_t value = 0;
    // The flag remembers an overflow because `value` itself can wrap on a long text: a 1 followed
    // by sixteen zeros ends at 0 again.
    bool saturated = false;
    for (; i < text.size(); ++i) {
        int digit;
        char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            break;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull) {
            saturated = true;
        }
    }
    return saturated ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

QColor ColourFromArgb(std::uint32_t argb) {
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

QColor OpaqueColour(std::uint32_t argb) {
    // Sets the alpha bits and keeps the rest: 0x00FF8000 becomes 0xFFFF8000.
    return ColourFromArgb(argb | 0xFF000000u);
}

int ParseInt(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping after each digit keeps the next step within an int: at most 100000 * 10 + 9.
        value = std::min(value * 10 + (text[i].unicode() - u'0'), kMaxLayoutNumber);
    }
    return negative ? -value : value;
}

Quad ParseQuad(const QString& text) {
    // Empty parts are kept, so numbers hold their places: "1,,3" gives 1, 0, 3, 0.
    const QStringList parts = text.split(u',');
    int values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        values[i] = ParseInt(parts[i]);
    }
    return {values[0], values[1], values[2], values[3]};
}

QMargins ParseMargins(const QString& text) {
    Quad q = ParseQuad(text);
    return {q.a, q.b, q.c, q.d};
}

QRect ParseRectLTRB(const QString& text) {
    Quad q = ParseQuad(text);
    // Built from a size because QRect's own right and bottom are inclusive: "10,20,110,50" is 100
    // wide and 30 high.
    return QRect(QPoint(q.a, q.b), QSize(q.c - q.a, q.d - q.b));
}

QSize ParseSize(const QString& text) {
    Quad q = ParseQuad(text);
    return {q.a, q.b};
}

bool ParseBool(const QString& text) {
    return text == u"true";
}

}  // namespace bd::skin
