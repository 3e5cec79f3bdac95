// Windows built from layout files: every control's rectangle at four DPIs,
// lookup by name, and the builder's failures.
#include <gtest/gtest.h>

#include <map>

#include "platform/skinui/buttons.h"
#include "platform/skinui/container.h"
#include "platform/skinui/dialog_builder.h"
#include "platform/skinui/dpi.h"
#include "tests/platform/skinui/skin_fixture.h"

using namespace bd::skin;
using skintest::RecordingWindow;

namespace {

// One layout for the box rules together: fixed and left-over sizes, inset and gaps, a hidden
// child, a child with its own padding, and a floating one. Several tests share it, so a changed
// number here moves rectangles in more than one of them.
const char* kBoxes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="400,300" caption="0,0,0,40" sizebox="4,4,4,4">
  <Font id="0" name="微软雅黑" size="14" default="true"/>
  <VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
    <HorizontalLayout name="top" height="40" childpadding="4">
      <Label name="a" width="100" text="标题"/>
      <Control name="gone" width="50" visible="false"/>
      <Button name="b"/>
      <Button name="c" width="60" padding="0,5,0,5"/>
    </HorizontalLayout>
    <Container name="middle">
      <Label name="floating" float="true" pos="20,10,120,40"/>
    </Container>
    <Control name="bottom" height="30"/>
  </VerticalLayout>
</Window>)";

struct DpiCase {
    int dpi;
    // The size attribute of the layout after scaling, in pixels.
    QSize window;
    // Rectangles by control name as x, y, width and height. They are relative to the window and
    // not to the parent: floating sits at 20,10 in middle, which is at 10,55, and is listed at
    // 30,65.
    std::map<QString, QRect> rects;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DpiCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DpiCase& c, std::ostream* os) {
    *os << "dpi " << c.dpi;
}

class LayoutAtDpi : public skintest::SkinTest, public testing::WithParamInterface<DpiCase> {};

// At 96 the inset of 10 leaves 380x280 inside root. Down the column, 40 for top, 30 for bottom and
// two gaps of 5 leave 200 for middle, which starts at 10+40+5 = 55. Along the top row, 100 for a,
// 60 for c and two gaps of 4 leave 212 for b. The hidden child costs neither width nor a gap. The
// padding of c takes 5 off its top and bottom, giving y 15 and height 30.
TEST_P(LayoutAtDpi, EveryControlSitsWhereTheBoxRulesPutIt) {
    const DpiCase& c = GetParam();
    // Set before the window exists, because the provider from SetUp hands this value out when the
    // window is built.
    dpi_ = c.dpi;
    WriteLayout(QStringLiteral("Boxes.xml"), QString::fromUtf8(kBoxes));
    RecordingWindow window(QStringLiteral("Boxes.xml"));
    // WS_VISIBLE is masked out, so the window is never shown. The rectangles are checked right
    // after Create, which therefore has to have finished the first layout.
    ASSERT_TRUE(window.Create(nullptr, QStringLiteral("boxes"), UI_WNDSTYLE_FRAME & ~WS_VISIBLE, 0))
        << window.LastBuildError().toStdString();
    EXPECT_EQ(window.size(), c.window);
    for (const auto& [name, rect] : c.rects) {
        CControlUI* control = window.FindControl(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_EQ(control->GetPos(), rect) << name.toStdString() << " at " << c.dpi;
    }
    // A hidden control takes no space but is still built and can be found by name, so code can
    // show it later.
    CControlUI* gone = window.FindControl(QStringLiteral("gone"));
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->IsVisible());
    // The caption is kept as scaled margins, with its 40 in the bottom field.
    EXPECT_EQ(window.GetPaintManager().GetCaptionRect(), QMargins(0, 0, 0, Scale(40, c.dpi)));
}

// Scaled numbers are rounded down one by one, and what is left over is worked out afterwards. At
// 120 the inset 10 becomes 12, the padding 5 becomes 6 and the height 30 becomes 37, so middle
// gets 375-24-50-37-12 = 252. The floating label has its edges scaled, not its height: 10 and 40
// become 12 and 50, which makes it 38 high where 30 alone would give 37.
INSTANTIATE_TEST_SUITE_P(Dpis, LayoutAtDpi,
                         testing::Values(DpiCase{96,
                                                 {400, 300},
                                                 {{"root", {0, 0, 400, 300}},
                                                  {"top", {10, 10, 380, 40}},
                                                  {"a", {10, 10, 100, 40}},
                                                  {"b", {114, 10, 212, 40}},
                                                  {"c", {330, 15, 60, 30}},
                                                  {"middle", {10, 55, 380, 200}},
                                                  {"floating", {30, 65, 100, 30}},
                                                  {"bottom", {10, 260, 380, 30}}}},
                                         DpiCase{120,
                                                 {500, 375},
                                                 {{"top", {12, 12, 476, 50}},
                                                  {"a", {12, 12, 125, 50}},
                                                  {"b", {142, 12, 266, 50}},
                                                  {"c", {413, 18, 75, 38}},
                                                  {"middle", {12, 68, 476, 252}},
                                                  {"floating", {37, 80, 125, 38}},
                                                  {"bottom", {12, 326, 476, 37}}}},
                                         DpiCase{144,
                                                 {600, 450},
                                                 {{"top", {15, 15, 570, 60}},
                                                  {"a", {15, 15, 150, 60}},
                                                  {"b", {171, 15, 318, 60}},
                                                  {"c", {495, 22, 90, 46}},
                                                  {"middle", {15, 82, 570, 301}},
                                                  {"floating", {45, 97, 150, 45}},
                                                  {"bottom", {15, 390, 570, 45}}}},
                                         DpiCase{192,
                                                 {800, 600},
                                                 {{"top", {20, 20, 760, 80}},
                                                  {"a", {20, 20, 200, 80}},
                                                  {"b", {228, 20, 424, 80}},
                                                  {"c", {660, 30, 120, 60}},
                                                  {"middle", {20, 110, 760, 400}},
                                                  {"floating", {60, 130, 200, 60}},
                                                  {"bottom", {20, 520, 760, 60}}}}),
                         [](const testing::TestParamInfo<DpiCase>& param) {
                             // Names each case by its DPI instead of its index. GoogleTest wants
                             // such names unique and free of punctuation, so two cases with the
                             // same DPI would clash.
                             return "dpi" + std::to_string(param.param.dpi);
                         });

using LayoutBuild = skintest::SkinTest;

TEST_F(LayoutBuild, ShowingAHiddenChildRelaysTheLayoutOut) {
    WriteLayout(QStringLiteral("Boxes.xml"), QString::fromUtf8(kBoxes));
    RecordingWindow window(QStringLiteral("Boxes.xml"));
    ASSERT_TRUE(window.Create(nullptr, QString(), 0, 0));
    window.FindControl(QStringLiteral("gone"))->SetVisible(true);
    // Showing the control merely marks the layout as due. LayoutNow then does the work at once, as
    // no event loop runs in this test.
    EXPECT_TRUE(window.GetPaintManager().IsLayoutPending());
    window.GetPaintManager().LayoutNow();
    // gone takes the place after a, at 10+100+4 = 114. Its width of 50 and one more gap of 4 come
    // out of b, which moves from 114 to 168 and shrinks from 212 to 158.
    EXPECT_EQ(window.FindControl(QStringLiteral("gone"))->GetPos(), QRect(114, 10, 50, 40));
    EXPECT_EQ(window.FindControl(QStringLiteral("b"))->GetPos(), QRect(168, 10, 158, 40));
}

TEST_F(LayoutBuild, NamesClassesAndInterfaces) {
    WriteLayout(QStringLiteral("Boxes.xml"), QString::fromUtf8(kBoxes));
    RecordingWindow window(QStringLiteral("Boxes.xml"));
    ASSERT_TRUE(window.Create(nullptr, QString(), 0, 0));
    // In these cases the class name is the layout tag with "UI" added.
    EXPECT_EQ(window.FindControl(QStringLiteral("root"))->GetClass(),
              QStringLiteral("VerticalLayoutUI"));
    EXPECT_EQ(window.FindControl(QStringLiteral("top"))->GetClass(),
              QStringLiteral("HorizontalLayoutUI"));
    EXPECT_EQ(window.FindControl(QStringLiteral("middle"))->GetClass(),
              QStringLiteral("ContainerUI"));
    EXPECT_EQ(window.FindControl(QStringLiteral("a"))->GetClass(), QStringLiteral("LabelUI"));
    EXPECT_EQ(window.FindControl(QStringLiteral("b"))->GetClass(), QStringLiteral("ButtonUI"));
    EXPECT_EQ(window.FindControl(QStringLiteral("bottom"))->GetClass(),
              QStringLiteral("ControlUI"));
    CControlUI* b = window.FindControl(QStringLiteral("b"));
    EXPECT_EQ(b->GetInterface(QStringLiteral("Button")), b);
    // A button answers to Label as well as to its own name, and both give the same object. For an
    // interface it lacks the answer is null, so callers have to check.
    EXPECT_EQ(b->GetInterface(QStringLiteral("Label")), b);
    EXPECT_EQ(b->GetInterface(QStringLiteral("Option")), nullptr);
    EXPECT_EQ(window.FindControl(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(window.FindControl(QStringLiteral("a"))->GetText(), QStringLiteral("标题"));
    auto* top = dynamic_cast<CContainerUI*>(window.FindControl(QStringLiteral("top")));
    ASSERT_NE(top, nullptr);
    // The hidden child counts too: a, gone, b and c make four, and b has index 2.
    EXPECT_EQ(top->GetCount(), 4);
    EXPECT_EQ(top->GetItemAt(2), b);
    EXPECT_EQ(b->GetParent(), top);
}

TEST_F(LayoutBuild, CustomTagsComeFromTheCallbackAndUnknownTagsFailTheBuild) {
    WriteLayout(QStringLiteral("Custom.xml"),
                QStringLiteral("<Window size=\"100,100\"><VerticalLayout><MyLayout name=\"m\" "
                               "height=\"20\"/></VerticalLayout></Window>"));
    {
        RecordingWindow window(QStringLiteral("Custom.xml"));
        // CreateControl passes the tag on to this callback. It returns null for a tag it does not
        // know, and it compares without case, so it does not depend on how the tag is spelled when
        // it arrives.
        window.factory = [](const QString& tag) -> CControlUI* {
            return tag.compare(QStringLiteral("mylayout"), Qt::CaseInsensitive) == 0
                       ? new CVerticalLayoutUI
                       : nullptr;
        };
        ASSERT_TRUE(window.Create(nullptr, QString(), 0, 0));
        EXPECT_EQ(window.FindControl(QStringLiteral("m"))->GetPos(), QRect(0, 0, 100, 20));
    }
    // The same file without a factory. CreateControl now returns null for MyLayout, the build
    // fails, and the error names the tag.
    RecordingWindow window(QStringLiteral("Custom.xml"));
    // Asks for a visible window on purpose, to show that a failed build leaves nothing on the
    // screen.
    EXPECT_FALSE(window.Create(nullptr, QString(), WS_VISIBLE, 0));
    EXPECT_TRUE(window.LastBuildError().contains(QStringLiteral("MyLayout")));
    EXPECT_FALSE(window.isVisible());

    RecordingWindow missing(QStringLiteral("NoSuch.xml"));
    EXPECT_FALSE(missing.Create(nullptr, QString(), WS_VISIBLE, 0));
    EXPECT_FALSE(missing.isVisible());
    // VerticalLayout is never closed, so this one fails as XML, before there is a tree to build
    // from.
    WriteLayout(QStringLiteral("Broken.xml"), QStringLiteral("<Window><VerticalLayout></Window>"));
    RecordingWindow broken(QStringLiteral("Broken.xml"));
    EXPECT_FALSE(broken.Create(nullptr, QString(), 0, 0));
}

TEST_F(LayoutBuild, DefaultAttributesApplyBeforeTheControlsOwn) {
    // The value of Default is itself a list of attributes, which is why its quotes are written as
    // &quot;. Both buttons first get the text x; two then replaces it with its own y. In the
    // opposite order the default would overwrite y.
    WriteLayout(QStringLiteral("Defaults.xml"),
                QStringLiteral("<Window size=\"100,100\"><Default name=\"Button\" "
                               "value=\"width=&quot;30&quot; text=&quot;x&quot;\"/>"
                               "<HorizontalLayout><Button name=\"one\"/><Button name=\"two\" "
                               "text=\"y\"/></HorizontalLayout></Window>"));
    RecordingWindow window(QStringLiteral("Defaults.xml"));
    ASSERT_TRUE(window.Create(nullptr, QString(), 0, 0));
    EXPECT_EQ(window.FindControl(QStringLiteral("one"))->GetFixedWidth(), 30);
    EXPECT_EQ(window.FindControl(QStringLiteral("one"))->GetText(), QStringLiteral("x"));
    EXPECT_EQ(window.FindControl(QStringLiteral("two"))->GetText(), QStringLiteral("y"));
}

TEST_F(LayoutBuild, ControlsAddedLaterJoinTheLayoutAndTheWindowsEvents) {
    WriteLayout(QStringLiteral("Boxes.xml"), QString::fromUtf8(kBoxes));
    RecordingWindow window(QStringLiteral("Boxes.xml"));
    ASSERT_TRUE(window.Create(nullptr, QString(), 0, 0));
    auto* middle = dynamic_cast<CContainerUI*>(window.FindControl(QStringLiteral("middle")));
    auto* added = new CButtonUI;
    added->SetName(QStringLiteral("added"));
    added->SetFixedWidth(80);
    added->SetFixedHeight(20);
    ASSERT_TRUE(middle->Add(added));
    window.GetPaintManager().LayoutNow();
    // The corner of middle itself. Its children are laid over one another and not stacked, so the
    // floating label does not push the button away, and the fixed 80x20 is kept instead of filling
    // the container.
    EXPECT_EQ(added->GetPos(), QRect(10, 55, 80, 20));
    EXPECT_EQ(window.FindControl(QStringLiteral("added")), added);
    // Takes out the label from the layout file together with the added button. The lookup by name
    // has to forget the button as well, or it would return a control that is no longer in the
    // window.
    middle->RemoveAll();
    EXPECT_EQ(middle->GetCount(), 0);
    EXPECT_EQ(window.FindControl(QStringLiteral("added")), nullptr);
}

}  // namespace
