/*
 * Computes the rectangles of a box's children in device pixels. LayoutBox first sets hidden and
 * floating children apart; the rest either all start at the same corner (a container) or are
 * stacked along one axis. For stacking, lengths along the axis are settled for all children
 * together by LayoutMainAxis, and only then does a cursor walk through them to give positions.
 * Lengths across the axis depend on one child alone and come from crossSize.
 */
#include "platform/skinui/box_layout.h"

#include <algorithm>

#include "platform/skinui/dpi.h"

namespace bd::skin {

namespace {

int ScaleLimit(int n, int dpi) {
    // INT_MAX stands for "no limit" and must come through unscaled to keep that meaning.
    return n == INT_MAX ? INT_MAX : Scale(n, dpi);
}

// Sums over many children are taken wide, and a position or length that comes
// of them is held to ±kFar, where adding one child's length cannot overflow.
constexpr long long kFar = 1LL << 28;

int Held(long long value) {
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

// One axis of a box: "main" is the stacking direction, "cross" the other.
struct AxisItem {
    int fixedMain = -1;  // device pixels, -1 = shares the free space
    int minMain = 0, maxMain = INT_MAX;
    int padBefore = 0, padAfter = 0;
    int main = 0;
};

// Fixed children, paddings and gaps are taken off first, and the rest is shared equally. With 300
// available, a gap of 10 and three free children, one limited to 50, 280 remain and the share is
// 93; the limited child takes 50, and the other two get 230 / 2 = 115 each.
void LayoutMainAxis(int available, int gap, std::vector<AxisItem>& axis) {
    long long used = 0;
    std::vector<AxisItem*> free;
    for (auto& item : axis) {
        used += item.padBefore + item.padAfter;
        if (item.fixedMain >= 0) {
            // A fixed length is taken as it is; the minimum and maximum count only for children
            // that share.
            item.main = item.fixedMain;
            used += item.fixedMain;
        } else {
            free.push_back(&item);
        }
    }
    if (axis.size() > 1) {
        used += static_cast<long long>(gap) * static_cast<long long>(axis.size() - 1);
    }
    long long remain = available - used;
    // Children whose share breaks their limits keep the limit; the rest share again.
    bool changed = true;
    while (changed && !free.empty()) {
        changed = false;
        // When the fixed parts already exceed the box, the share is 0, yet minimum lengths still
        // hold, so children may reach beyond the box.
        int share = Held(std::max(0LL, remain) / static_cast<long long>(free.size()));
        for (auto it = free.begin(); it != free.end(); ++it) {
            AxisItem* item = *it;
            int bound = std::clamp(share, item->minMain, std::max(item->minMain, item->maxMain));
            if (bound != share) {
                item->main = bound;
                remain -= bound;
                free.erase(it);
                changed = true;
                // Erasing invalidates the iterator, and the share has changed for everyone left,
                // so the round starts anew. Each such round removes one child, which ends the
                // loop.
                break;
            }
        }
    }
    if (!free.empty()) {
        int share = Held(std::max(0LL, remain) / static_cast<long long>(free.size()));
        // Pixels lost in the division go to the last sharing child: 100 among three gives 33, 33
        // and 34.
        int odd = Held(std::max(0LL, remain) - share * static_cast<long long>(free.size()));
        for (AxisItem* item : free) {
            item->main = share;
        }
        free.back()->main += odd;
    }
}

}  // namespace

std::vector<QRect> LayoutBox(const QRect& rect, const BoxSpec& spec,
                             const std::vector<BoxItem>& items) {
    const int dpi = spec.dpi;
    // One entry per item in the same order; hidden children keep the empty default rectangle.
    std::vector<QRect> out(items.size());
    const QRect inner = rect.marginsRemoved(Scale(spec.inset, dpi));
    const bool vertical = spec.kind == BoxKind::Vertical;

    std::vector<size_t> flow;
    for (size_t i = 0; i < items.size(); ++i) {
        const BoxItem& item = items[i];
        if (!item.visible) {
            continue;
        }
        if (item.isFloat) {
            // Floating children are placed from the corner of the outer rectangle, so the inset
            // does not move them. A position already in device pixels must not be scaled again.
            out[i] = (item.floatPosDevice ? *item.floatPosDevice : Scale(item.floatPos, dpi))
                         .translated(rect.topLeft());
            continue;
        }
        // Indices are kept so that results land in the items' own entries although hidden and
        // floating ones are skipped, which also take no gap.
        flow.push_back(i);
    }

    // A fixed size comes first, then a measured width, and otherwise the space left after the
    // child's padding. With 200 available, padding of 10 on both sides and a maximum of 150, all
    // in device pixels, 180 is cut to 150.
    auto crossSize = [&](const BoxItem& item, int available, bool widthIsCross) {
        const QMargins pad = Scale(item.padding, dpi);
        int fixed = widthIsCross ? item.fixedWidth : item.fixedHeight;
        int size = 0;
        if (fixed > 0) {
            size = Scale(fixed, dpi);
        } else if (widthIsCross && item.measuredWidth >= 0) {
            size = item.measuredWidth;
        } else {
            size = available - (widthIsCross ? pad.left() + pad.right() : pad.top() + pad.bottom());
        }
        int lo = widthIsCross ? Scale(item.minWidth, dpi) : Scale(item.minHeight, dpi);
        int hi = widthIsCross ? ScaleLimit(item.maxWidth, dpi) : ScaleLimit(item.maxHeight, dpi);
        // std::clamp needs its lower bound not above the upper one, so a minimum larger than the
        // maximum wins. The outer max keeps a size from going negative.
        return std::max(0, std::clamp(size, lo, std::max(lo, hi)));
    };

    // Children of a container do not push each other along: all start at the inner corner plus
    // their own padding and may overlap.
    if (spec.kind == BoxKind::Container) {
        for (size_t i : flow) {
            const BoxItem& item = items[i];
            const QMargins pad = Scale(item.padding, dpi);
            int w = crossSize(item, inner.width(), true);
            int h = crossSize(item, inner.height(), false);
            out[i] = QRect(inner.left() + pad.left(), inner.top() + pad.top(), w, h);
        }
        return out;
    }

    std::vector<AxisItem> axis;
    axis.reserve(flow.size());
    for (size_t i : flow) {
        const BoxItem& item = items[i];
        const QMargins pad = Scale(item.padding, dpi);
        AxisItem a;
        if (vertical) {
            // A fixed height of 0 counts as not set, so the child shares the free space.
            a.fixedMain = item.fixedHeight > 0 ? Scale(item.fixedHeight, dpi) : -1;
            a.minMain = Scale(item.minHeight, dpi);
            a.maxMain = ScaleLimit(item.maxHeight, dpi);
            a.padBefore = pad.top();
            a.padAfter = pad.bottom();
        } else {
            if (item.fixedWidth > 0) {
                a.fixedMain = Scale(item.fixedWidth, dpi);
            } else if (item.measuredWidth >= 0) {
                a.fixedMain = item.measuredWidth;
            }
            a.minMain = Scale(item.minWidth, dpi);
            a.maxMain = ScaleLimit(item.maxWidth, dpi);
            a.padBefore = pad.left();
            a.padAfter = pad.right();
        }
        axis.push_back(a);
    }
    const int gap = Scale(spec.childPadding, dpi);
    LayoutMainAxis(vertical ? inner.height() : inner.width(), gap, axis);

    // Kept wide so that many long children cannot overflow the sum; Held narrows it only when a
    // rectangle is made.
    long long cursor = vertical ? inner.top() : inner.left();
    for (size_t k = 0; k < flow.size(); ++k) {
        const BoxItem& item = items[flow[k]];
        const QMargins pad = Scale(item.padding, dpi);
        AxisItem& a = axis[k];
        cursor += a.padBefore;
        if (vertical) {
            int w = crossSize(item, inner.width(), true);
            out[flow[k]] = QRect(inner.left() + pad.left(), Held(cursor), w, Held(a.main));
        } else {
            int h = crossSize(item, inner.height(), false);
            out[flow[k]] = QRect(Held(cursor), inner.top() + pad.top(), Held(a.main), h);
        }
        // From a cursor at 0, a child of length 40 with padding 5 on both sides and a gap of 10
        // sits at 5, and the next starts from 60. The gap added after the last child has no
        // effect.
        cursor += static_cast<long long>(a.main) + a.padAfter + gap;
    }
    return out;
}

}  // namespace bd::skin
