// The box layout of the skin windows, as plain arithmetic. A vertical layout
// stacks its visible children top to bottom, a horizontal one left to right:
// fixed sizes first, and the children without a size share what is left
// equally (the last takes the odd pixels). padding is a child's outer margin,
// inset the container's inner margin, childpadding the gap between children.
// Invisible children take no space. Floating children sit at their own
// rectangle relative to the container's top-left corner. A plain container
// gives each child its whole inner rectangle (less its padding), or its fixed
// size from the top-left corner. Every length is given at 96 DPI and scaled
// with n * dpi / 96.
#pragma once

#include <QMargins>
#include <QRect>
#include <climits>
#include <optional>
#include <vector>

namespace bd::skin {

enum class BoxKind { Container, Vertical, Horizontal };

struct BoxItem {
    bool visible = true;
    bool isFloat = false;
    QRect floatPos;                       // l,t,r,b at 96 DPI, relative to the container
    std::optional<QRect> floatPosDevice;  // device pixels, when the code placed it
    int fixedWidth = 0;                   // 0: no fixed width
    int fixedHeight = 0;
    int minWidth = 0;
    int maxWidth = INT_MAX;
    int minHeight = 0;
    int maxHeight = INT_MAX;
    QMargins padding;
    // A width the control measured itself (device pixels, e.g. fitted to its
    // text); used when there is no fixed width. -1: none.
    int measuredWidth = -1;
};

struct BoxSpec {
    BoxKind kind = BoxKind::Vertical;
    QMargins inset;
    int childPadding = 0;
    int dpi = 96;
};

// One rectangle per item, in the coordinates of `rect`; invisible items get an
// empty rectangle.
std::vector<QRect> LayoutBox(const QRect& rect, const BoxSpec& spec,
                             const std::vector<BoxItem>& items);

}  // namespace bd::skin
