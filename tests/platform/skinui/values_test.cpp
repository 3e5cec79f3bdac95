// Attribute values, image descriptions, nine-slice pieces and layout XML.
#include <gtest/gtest.h>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/font_table.h"
#include "platform/skinui/image_desc.h"
#include "platform/skinui/xml_node.h"

namespace bd::skin {
namespace {

// The digits are read as one hexadecimal number, so short input fills up from the right and not
// from the alpha end. "#FF1122zz" stops after six digits and gives 0x00FF1122: FF has become the
// red part and alpha is 0.
TEST(AttributeValues, ColourTable) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#FF112233", 0xFF112233u},
        {" #FF112233", 0xFF112233u},
        {"\t#ff112233", 0xFF112233u},
        {"#112233", 0x00112233u},     // six digits: alpha 0
        {"FF112233", 0xFF112233u},    // no '#'
        {"#1FF112233", 0xFFFFFFFFu},  // more than 32 bits saturate
        {"#FF1122zz", 0x00FF1122u},   // stops at the first non-digit
        {"", 0u},
        {"#", 0u},
    };
    for (auto [text, value] : cases) {
        EXPECT_EQ(ParseColourValue(QString::fromUtf8(text)), value) << text;
    }
}

// Six-digit colours parse with alpha 0, which would make text written that way invisible.
// OpaqueColour therefore replaces the alpha with 255, while ColourFromArgb keeps it, 0 included.
TEST(AttributeValues, TextColoursAreOpaqueOthersKeepAlpha) {
    EXPECT_EQ(OpaqueColour(0x00545454u).alpha(), 255);
    EXPECT_EQ(OpaqueColour(0x00545454u).red(), 0x54);
    EXPECT_EQ(ColourFromArgb(0x00545454u).alpha(), 0);
    EXPECT_EQ(ColourFromArgb(0x80FF0000u).alpha(), 0x80);
}

TEST(AttributeValues, NumbersListsAndFlags) {
    EXPECT_EQ(ParseInt(QStringLiteral(" 42")), 42);
    // Reading stops at the first character that is not part of the number, and input with no
    // number at all gives 0.
    EXPECT_EQ(ParseInt(QStringLiteral("-7px")), -7);
    EXPECT_EQ(ParseInt(QStringLiteral("x")), 0);
    EXPECT_EQ(ParseInt(QStringLiteral("100000")), 100000);
    // Larger numbers are cut to the limit instead of wrapping or failing. The limit is the same on
    // both sides of zero, so the smallest 32-bit integer becomes -kMaxLayoutNumber.
    EXPECT_EQ(ParseInt(QStringLiteral("100001")), kMaxLayoutNumber);
    EXPECT_EQ(ParseInt(QStringLiteral("-2147483648")), -kMaxLayoutNumber);
    // From a layout the fuzzer wrote: the number once overflowed the layout.
    EXPECT_EQ(ParseMargins(QStringLiteral("10,10111111111111111111111111111,10,10")),
              QMargins(10, kMaxLayoutNumber, 10, 10));
    EXPECT_EQ(ParseMargins(QStringLiteral("1,2,3,4")), QMargins(1, 2, 3, 4));
    // Missing fields at the end count as 0, so a short list is not an error.
    EXPECT_EQ(ParseMargins(QStringLiteral("5,6")), QMargins(5, 6, 0, 0));
    // The text holds edges, while QRect takes a size: 338-206 gives the width 132, and 42-0 the
    // height.
    EXPECT_EQ(ParseRectLTRB(QStringLiteral("206,0,338,42")), QRect(206, 0, 132, 42));
    EXPECT_EQ(ParseSize(QStringLiteral("600,600")), QSize(600, 600));
    EXPECT_TRUE(ParseBool(QStringLiteral("true")));
    // The comparison is exact. Any other spelling, even "True" or "1", means false.
    EXPECT_FALSE(ParseBool(QStringLiteral("True")));
    EXPECT_FALSE(ParseBool(QStringLiteral("1")));
}

TEST(ImageDesc, BareNamesAndFullDescriptions) {
    ImageDesc bare = ParseImageDesc(QStringLiteral("Error.png"));
    // Without name='value' pairs the whole text is the file name, and the other settings stay
    // unset.
    EXPECT_EQ(bare.file, QStringLiteral("Error.png"));
    EXPECT_FALSE(bare.dest.has_value());

    ImageDesc full = ParseImageDesc(QStringLiteral(
        "file='ResourceBkImgLeft.png' source='0,0,100,82' dest='2,16,82,96' corner='50,82,0,0' "
        "hole='true' fade='128' mask='#FFFF00FF'"));
    EXPECT_EQ(full.file, QStringLiteral("ResourceBkImgLeft.png"));
    EXPECT_EQ(*full.source, QRect(0, 0, 100, 82));
    // dest is given as edges like source: 82-2 and 96-16 make it 80x80.
    EXPECT_EQ(*full.dest, QRect(2, 16, 80, 80));
    EXPECT_EQ(full.corner, QMargins(50, 82, 0, 0));
    EXPECT_TRUE(full.hole);
    EXPECT_EQ(full.fade, 128);

    // Double quotes work as well as single ones, and a space inside them belongs to the value.
    ImageDesc quoted = ParseImageDesc(QStringLiteral("file=\"a b.png\" dest='0,5,20,25'"));
    EXPECT_EQ(quoted.file, QStringLiteral("a b.png"));
    EXPECT_EQ(*quoted.dest, QRect(0, 5, 20, 20));
    // A description counts as empty when it names no file, whatever else it sets.
    EXPECT_TRUE(ParseImageDesc(QStringLiteral("dest='1,1,2,2'")).empty());
}

TEST(NineSlice, CornersKeepTheirSizeEdgesStretch) {
    // Pieces are numbered row by row: 0 is the top left, 4 the middle, 8 the bottom right. Source
    // and target have corner sizes of their own, here 20 and 40. The middle of the target starts
    // at 10+40 = 50 and is 200-80 = 120 wide and 100-80 = 20 high. The last corner starts at
    // 10+200-40 = 170 and 10+100-40 = 70.
    NineSlice s = SliceNine(QRect(0, 0, 60, 60), QMargins(20, 20, 20, 20), QRect(10, 10, 200, 100),
                            QMargins(40, 40, 40, 40));
    EXPECT_EQ(s.source[0], QRect(0, 0, 20, 20));
    EXPECT_EQ(s.target[0], QRect(10, 10, 40, 40));
    EXPECT_EQ(s.source[4], QRect(20, 20, 20, 20));
    EXPECT_EQ(s.target[4], QRect(50, 50, 120, 20));
    EXPECT_EQ(s.target[8], QRect(170, 70, 40, 40));
    // Corners wider than the target are cut, never overlap.
    NineSlice tight = SliceNine(QRect(0, 0, 60, 60), QMargins(20, 0, 20, 0), QRect(0, 0, 30, 10),
                                QMargins(20, 0, 20, 0));
    // Two corners of 20 do not fit into 30. The three widths still have to add up to 30, and the
    // middle may shrink to nothing but not below it.
    EXPECT_EQ(tight.target[0].width() + tight.target[1].width() + tight.target[2].width(), 30);
    EXPECT_GE(tight.target[1].width(), 0);
}

TEST(FontTable, DefaultsAndCjkFaces) {
    EXPECT_EQ(MapFontFace(QStringLiteral("微软雅黑")), QStringLiteral("Noto Sans CJK SC"));
    // A face without a replacement keeps its name.
    EXPECT_EQ(MapFontFace(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    FontTable table;
    // The last argument makes this entry the default, which the unknown id 7 falls back to below.
    table.Add(0, FontSpec{QStringLiteral("微软雅黑"), 30, false, false, false}, true);
    table.Add(1, FontSpec{QStringLiteral("微软雅黑"), 18, true, false, false}, false);
    // Sizes are stored for 96 and scaled on request: 18 at 192 gives 36.
    EXPECT_EQ(table.Get(1, 192).pixelSize(), 36);
    EXPECT_TRUE(table.Get(1, 96).bold());
    EXPECT_EQ(table.Get(7, 96).pixelSize(), 30);  // unknown id: the default font
}

TEST(XmlNode, KeepsAttributeOrderAndReportsErrorsWithTheLine) {
    XmlResult ok = ParseXml(
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Window size=\"1,2\">\n"
                          "<Label text=\"错误！\" name=\"a\" width=\"3\"/><Button/></Window>"));
    ASSERT_TRUE(ok.root.has_value());
    EXPECT_EQ(ok.root->tag, QStringLiteral("Window"));
    ASSERT_EQ(ok.root->children.size(), 2u);
    const XmlNode& label = ok.root->children[0];
    ASSERT_EQ(label.attributes.size(), 3u);
    // Attributes form a list in the order of the file, neither sorted nor hashed: text, name,
    // width.
    EXPECT_EQ(label.attributes[0].first, QStringLiteral("text"));
    EXPECT_EQ(label.attributes[0].second, QStringLiteral("错误！"));
    EXPECT_EQ(label.attributes[2].first, QStringLiteral("width"));
    EXPECT_EQ(*label.Attribute(QStringLiteral("name")), QStringLiteral("a"));

    XmlResult broken = ParseXml(QByteArrayLiteral("<Window>\n<Label>\n</Window>"));
    EXPECT_FALSE(broken.root.has_value());
    EXPECT_TRUE(broken.error.startsWith(QStringLiteral("line 3"))) << broken.error.toStdString();
    // Empty input is a failure as well, not a document with an empty root.
    EXPECT_FALSE(ParseXml(QByteArray()).root.has_value());
}

}  // namespace
}  // namespace bd::skin
