// The box layout arithmetic: a table of containers laid out at several DPIs.
#include <gtest/gtest.h>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/box_layout.h"
#include "platform/skinui/dpi.h"

namespace bd::skin {
namespace {

constexpr int kMax = kMaxLayoutNumber;

// A size of 0 leaves that direction free: Fixed(0, 100) in a column 200 wide comes out as 200 x
// 100.
BoxItem Fixed(int w, int h) {
    BoxItem item;
    item.fixedWidth = w;
    item.fixedHeight = h;
    return item;
}
BoxItem Free() {
    return BoxItem{};
}
// Carries a real size on purpose, so that a layout which forgot to skip it would shift its
// neighbours.
BoxItem Hidden(int w, int h) {
    BoxItem item = Fixed(w, h);
    item.visible = false;
    return item;
}
BoxItem Padded(BoxItem item, QMargins padding) {
    item.padding = padding;
    return item;
}
BoxItem Floating(QRect ltrbAsRect) {
    BoxItem item;
    item.isFloat = true;
    item.floatPos = ltrbAsRect;
    return item;
}

// Only rect and expected are in device pixels. The inset, the child padding and the items' sizes
// are given for 96 DPI and scaled by dpi during layout.
struct LayoutCase {
    const char* name;
    BoxKind kind;
    QRect rect;  // device pixels
    QMargins inset;
    int childPadding;
    std::vector<BoxItem> items;
    int dpi;
    std::vector<QRect> expected;
};

// googletest finds this by its name and prints the case's name instead of the raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoxLayoutTable, PlacesEveryChild) {
    const LayoutCase& c = GetParam();
    BoxSpec spec{c.kind, c.inset, c.childPadding, c.dpi};
    const std::vector<QRect> rects = LayoutBox(c.rect, spec, c.items);
    // Hidden children keep their place in the result as empty rectangles, so indexes match the
    // items. The assertion also guards the indexing below.
    ASSERT_EQ(rects.size(), c.expected.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i], c.expected[i]) << "child " << i;
    }
}

// In the inset case the first child starts at 20 + 3 = 23 and ends at 63; its bottom padding 2 and
// the gap 5 put the free child at 70, leaving 180 - 70 = 110. At 120 DPI the gap 10 becomes 12, so
// the second child starts at 10 + 165 + 12 = 187, and the height 42 is cut from 52.5 to 52. A
// hidden child brings no gap of its own: 30 + 10 = 40. A float ignores the inset and adds only the
// container's corner: 30 + 206 = 236.
const LayoutCase kCases[] = {
    {"vertical_fixed_and_free_share",
     BoxKind::Vertical,
     QRect(0, 0, 200, 300),
     {},
     0,
     {Fixed(0, 100), Free(), Free()},
     96,
     {QRect(0, 0, 200, 100), QRect(0, 100, 200, 100), QRect(0, 200, 200, 100)}},
    {"vertical_odd_pixels_go_to_the_last_free_child",
     BoxKind::Vertical,
     QRect(0, 0, 50, 101),
     {},
     0,
     {Free(), Free()},
     96,
     {QRect(0, 0, 50, 50), QRect(0, 50, 50, 51)}},
    {"vertical_inset_childpadding_and_child_padding",
     BoxKind::Vertical,
     QRect(0, 0, 200, 200),
     QMargins(10, 20, 10, 20),
     5,
     {Padded(Fixed(50, 40), QMargins(4, 3, 0, 2)), Free()},
     96,
     {QRect(14, 23, 50, 40), QRect(10, 70, 180, 110)}},
    {"vertical_invisible_children_take_no_space",
     BoxKind::Vertical,
     QRect(0, 0, 100, 100),
     {},
     10,
     {Fixed(0, 30), Hidden(0, 30), Free()},
     96,
     {QRect(0, 0, 100, 30), QRect(), QRect(0, 40, 100, 60)}},
    {"horizontal_centred_by_two_spacers",
     BoxKind::Horizontal,
     QRect(0, 0, 800, 42),
     {},
     0,
     {Free(), Fixed(274, 0), Free()},
     96,
     {QRect(0, 0, 263, 42), QRect(263, 0, 274, 42), QRect(537, 0, 263, 42)}},
    {"horizontal_scaled_at_120",
     BoxKind::Horizontal,
     QRect(0, 0, 400, 50),
     QMargins(8, 0, 8, 0),
     10,
     {Fixed(132, 42), Fixed(132, 42)},
     120,
     {QRect(10, 0, 165, 52), QRect(187, 0, 165, 52)}},
    {"vertical_scaled_at_144",
     BoxKind::Vertical,
     QRect(0, 0, 300, 300),
     QMargins(0, 10, 0, 0),
     0,
     {Fixed(100, 60), Free()},
     144,
     {QRect(0, 15, 150, 90), QRect(0, 105, 300, 195)}},
    {"vertical_scaled_at_192",
     BoxKind::Vertical,
     QRect(0, 0, 1090, 724),
     {},
     0,
     {Free(), Fixed(0, 34), Fixed(0, 60), Fixed(0, 42), Fixed(0, 60)},
     192,
     {QRect(0, 0, 1090, 332), QRect(0, 332, 1090, 68), QRect(0, 400, 1090, 120),
      QRect(0, 520, 1090, 84), QRect(0, 604, 1090, 120)}},
    {"float_sits_at_its_own_rectangle_relative_to_the_container",
     BoxKind::Horizontal,
     QRect(30, 40, 545, 42),
     QMargins(5, 5, 5, 5),
     0,
     {Free(), Floating(QRect(QPoint(206, 0), QSize(132, 42)))},
     96,
     {QRect(35, 45, 535, 32), QRect(236, 40, 132, 42)}},
    {"float_scaled_at_192",
     BoxKind::Vertical,
     QRect(0, 0, 100, 100),
     {},
     0,
     {Floating(QRect(QPoint(475, 0), QSize(50, 50)))},
     192,
     {QRect(950, 0, 100, 100)}},
    {"container_gives_each_child_the_inner_rectangle",
     BoxKind::Container,
     QRect(0, 0, 100, 80),
     QMargins(2, 2, 2, 2),
     0,
     {Free(), Padded(Fixed(30, 20), QMargins(5, 6, 0, 0))},
     96,
     {QRect(2, 2, 96, 76), QRect(7, 8, 30, 20)}},
    {"free_children_get_nothing_when_fixed_ones_overflow",
     BoxKind::Vertical,
     QRect(0, 0, 10, 50),
     {},
     0,
     {Fixed(0, 60), Free()},
     96,
     {QRect(0, 0, 10, 60), QRect(0, 60, 10, 0)}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, BoxLayoutTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayoutCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // use only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// An even split of 120 would give 40 to each child. The cap takes 20 and the floor 70, so the
// unbounded child gets the remaining 30 and the column is filled exactly.
TEST(BoxLayout, MinAndMaxBoundFreeChildrenAndTheRestShareAgain) {
    BoxItem capped;
    capped.maxHeight = 20;
    BoxItem floored;
    floored.minHeight = 70;
    BoxSpec spec{BoxKind::Vertical, {}, 0, 96};
    auto rects = LayoutBox(QRect(0, 0, 10, 120), spec, {capped, Free(), floored});
    EXPECT_EQ(rects[0].height(), 20);
    EXPECT_EQ(rects[2].height(), 70);
    EXPECT_EQ(rects[1].height(), 30);
}

// A measured width is already in device pixels. At 192 DPI it stays 37 and is not doubled to 74,
// which leaves 200 - 37 = 163.
TEST(BoxLayout, MeasuredWidthStandsForAFixedOneInARow) {
    BoxItem measured;
    measured.measuredWidth = 37;
    BoxSpec spec{BoxKind::Horizontal, {}, 0, 192};
    auto rects = LayoutBox(QRect(0, 0, 200, 20), spec, {measured, Free()});
    EXPECT_EQ(rects[0], QRect(0, 0, 37, 20));
    EXPECT_EQ(rects[1], QRect(37, 0, 163, 20));
}

TEST(BoxLayout, TheWidestLayoutNumbersNeverOverflow) {
    // Thousands of the widest children a layout can give, at 10 times 96 DPI:
    // positions go on growing and end held far out, never wrapped around.
    BoxSpec spec{BoxKind::Horizontal, QMargins(kMax, kMax, kMax, kMax), kMax, 960};
    // Size and padding are both at the limit and multiplied by ten, so a running position kept in
    // a plain int would soon overflow.
    std::vector<BoxItem> items(5000, Padded(Fixed(kMax, kMax), QMargins(kMax, 0, kMax, 0)));
    items.push_back(Free());
    const auto rects = LayoutBox(QRect(0, 0, 1000, 1000), spec, items);
    for (size_t i = 1; i < rects.size(); ++i) {
        // A position that wrapped around would show up as a step to the left.
        ASSERT_GE(rects[i].left(), rects[i - 1].left()) << i;
    }
    EXPECT_EQ(rects.back().width(), 0) << "no room is left for the free one";
    // Scaling clamps at both ends of int instead of wrapping.
    EXPECT_EQ(Scale(INT_MAX, 192), INT_MAX);
    EXPECT_EQ(Scale(INT_MIN, 960), INT_MIN);
}

TEST(Dpi, ScaleTruncatesAndStepsRoundToTheNearestFolder) {
    // 70 x 1.5 is exactly 105, 18 x 1.25 = 22.5 is cut to 22, and 1 x 95 / 96 is cut to 0.
    EXPECT_EQ(Scale(70, 144), 105);
    EXPECT_EQ(Scale(18, 120), 22);
    EXPECT_EQ(Scale(1, 95), 0);
    // 110 DPI is about 115 percent, nearer to 125 than to 100. Values outside the range stay at
    // its ends: 72 gives 100 and 288 gives 200.
    const std::pair<int, int> steps[] = {{72, 100},  {96, 100},  {110, 125}, {120, 125},
                                         {144, 150}, {168, 175}, {192, 200}, {288, 200}};
    for (auto [dpi, step] : steps) {
        EXPECT_EQ(DpiStep(dpi), step) << dpi;
    }
    // The edges are scaled, not the size. Left 475 becomes 593 and right 525 becomes 656, so the
    // width is 63, while the height from 0 to 50 gives 62.
    EXPECT_EQ(Scale(QRect(QPoint(475, 0), QSize(50, 50)), 120),
              QRect(QPoint(593, 0), QSize(63, 62)));
}

TEST(Dpi, ProviderReplacesTheScreen) {
    SetDpiProvider([] { return 144; });
    EXPECT_EQ(GetMainMonitorDPI(), 144);
    // An empty provider takes the replacement out again. The providers are global, so one left in
    // place would reach later tests.
    SetDpiProvider({});
    SetScreenProvider([] { return QRect(0, 0, 1920, 1080); });
    EXPECT_EQ(PrimaryScreenRect(), QRect(0, 0, 1920, 1080));
    SetScreenProvider({});
}

}  // namespace
}  // namespace bd::skin
