// Parsing of attribute values as the layout files write them: colours
// "#AARRGGBB", number lists "l,t,r,b", sizes "w,h" and flags "true".
#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace bd::skin {

// "#AARRGGBB" (leading blanks and one '#' skipped, then hexadecimal digits).
// Six digits leave alpha 0; more than eight saturate to 0xFFFFFFFF, as a
// 32-bit read would. No digits give 0.
std::uint32_t ParseColourValue(const QString& text);
QColor ColourFromArgb(std::uint32_t argb);
// Text is always drawn opaque, whatever alpha the layout gives.
QColor OpaqueColour(std::uint32_t argb);

// Up to four comma-separated integers; missing ones are 0, junk reads as 0.
struct Quad {
    int a = 0, b = 0, c = 0, d = 0;
};
Quad ParseQuad(const QString& text);
QMargins ParseMargins(const QString& text);  // l,t,r,b
QRect ParseRectLTRB(const QString& text);    // l,t,r,b with exclusive right/bottom
QSize ParseSize(const QString& text);        // w,h

// Numbers of a layout are held to ±kMaxLayoutNumber: far beyond any screen,
// and small enough that scaling and adding them cannot overflow.
inline constexpr int kMaxLayoutNumber = 100000;

// Decimal integer as strtol reads it: leading blanks and sign, then digits;
// no digits give 0. Held to ±kMaxLayoutNumber.
int ParseInt(const QString& text);
// Exactly "true".
bool ParseBool(const QString& text);

}  // namespace bd::skin
