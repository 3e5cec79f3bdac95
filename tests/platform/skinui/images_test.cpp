// Images by name from the DPI folders, absolute paths, image descriptions as
// they paint (dest, nine-slice, hole), and text colours drawn opaque.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/skinui/buttons.h"
#include "platform/skinui/render_engine.h"
#include "platform/skinui/skin_resources.h"
#include "tests/platform/skinui/skin_fixture.h"

using namespace bd::skin;
using skintest::PixelOf;
using skintest::RecordingWindow;

namespace {

using Images = skintest::SkinTest;

// A folder is tried for the asked step, then 100, then the root itself. a.png at 150 has no folder
// of its own and comes from 100, although 200 has one too. only_root.png at 125 is in neither
// folder and comes from the root.
TEST_F(Images, TheAskedStepFirstThenOneHundredThenTheRoot) {
    WriteImage(QStringLiteral("100/a.png"), {10, 10}, Qt::red);
    WriteImage(QStringLiteral("200/a.png"), {20, 20}, Qt::blue);
    WriteImage(QStringLiteral("only_root.png"), {4, 4}, Qt::green);
    struct Case {
        const char* name;
        int step;
        const char* folder;  // nullptr: not found
    } cases[] = {
        {"a.png", 200, "200"},      {"a.png", 150, "100"},         {"a.png", 100, "100"},
        {"only_root.png", 125, ""}, {"missing.png", 100, nullptr}, {"../a.png", 100, nullptr},
    };
    for (const Case& c : cases) {
        auto file = SkinResources::FindImage(QString::fromLatin1(c.name), c.step);
        // Leaves the loop body before the result is used, since an optional without a file must
        // not be dereferenced.
        if (c.folder == nullptr) {
            EXPECT_FALSE(file.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(file.has_value()) << c.name << " " << c.step;
        // A named folder goes between the root and the name; otherwise the file is expected
        // directly below the root.
        const QString expected = *c.folder
                                     ? QStringLiteral("%1/%2/%3").arg(Root(), c.folder, c.name)
                                     : Root() + u'/' + QString::fromLatin1(c.name);
        EXPECT_EQ(file->path, expected);
    }
    // Backslashes of names written for the original layouts are folders too.
    WriteImage(QStringLiteral("100/Head/h.png"), {2, 2}, Qt::red);
    EXPECT_TRUE(SkinResources::FindImage(QStringLiteral("Head\\h.png"), 100).has_value());
    // Absolute paths as they are.
    const std::string abs = dir_.path().string() + "/100/a.png";
    // Asked for at step 200, where a 200/a.png exists, yet the file in 100 is returned: the step
    // plays no part for an absolute path.
    auto file = SkinResources::FindImage(QString::fromStdString(abs), 200);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->path.toStdString(), abs);
}

TEST_F(Images, AWindowAt192DrawsTheTwoHundredImage) {
    WriteImage(QStringLiteral("100/bg.png"), {10, 10}, Qt::red);
    WriteImage(QStringLiteral("200/bg.png"), {20, 20}, Qt::blue);
    WriteLayout(
        QStringLiteral("Bg.xml"),
        QStringLiteral("<Window size=\"20,20\"><Control name=\"c\" bkimage=\"bg.png\"/></Window>"));
    // 96 stands for 100 percent, 192 for 200 and 144 for 150. No 150 folder is written, so the
    // last case falls back to the red image of 100.
    for (auto [dpi, colour] : {std::pair{96, QColor(Qt::red)}, std::pair{192, QColor(Qt::blue)},
                               std::pair{144, QColor(Qt::red)}}) {
        // The provider installed by SetUp reads dpi_ when it is asked, so the value has to be in
        // place before the window is created.
        dpi_ = dpi;
        RecordingWindow w(QStringLiteral("Bg.xml"));
        ASSERT_TRUE(w.Create(nullptr, QString(), 0, 0));
        EXPECT_EQ(PixelOf(w.FindControl(QStringLiteral("c")), {3, 3}), colour) << dpi;
    }
}

TEST_F(Images, DestPlacesTheImageInsideTheControl) {
    WriteImage(QStringLiteral("100/dot.png"), {4, 4}, Qt::red);
    WriteLayout(QStringLiteral("Dest.xml"),
                QStringLiteral("<Window size=\"40,40\"><Control name=\"c\" "
                               "bkimage=\"file='dot.png' dest='10,10,20,20'\"/></Window>"));
    // dest is left, top, right, bottom, and doubles to 20..40 here. The point (15,15) tells scaled
    // from unscaled: it lies inside 10..20 but outside 20..40, so it has to stay transparent.
    dpi_ = 192;
    RecordingWindow w(QStringLiteral("Dest.xml"));
    ASSERT_TRUE(w.Create(nullptr, QString(), 0, 0));
    CControlUI* c = w.FindControl(QStringLiteral("c"));
    EXPECT_EQ(PixelOf(c, {25, 25}), QColor(Qt::red));
    EXPECT_EQ(PixelOf(c, {45, 45}).alpha(), 0);  // outside dest (dest scaled to 20..40)
    EXPECT_EQ(PixelOf(c, {15, 15}).alpha(), 0);
}

TEST_F(Images, NineSliceKeepsCornersAndHoleLeavesTheMiddleOut) {
    // 30x30: red 10-pixel corners, green edges, blue middle.
    auto paint = [](QImage& image) {
        // Later fills cover earlier ones, so green has to come first. The painter ends with the
        // lambda, before WriteImage saves the image.
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 30, 30), Qt::green);
        p.fillRect(QRect(10, 10, 10, 10), Qt::blue);
        for (QPoint corner : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 20), QPoint(20, 20)}) {
            p.fillRect(QRect(corner, QSize(10, 10)), Qt::red);
        }
    };
    WriteImage(QStringLiteral("100/nine.png"), {30, 30}, Qt::white, paint);
    WriteLayout(
        QStringLiteral("Nine.xml"),
        QStringLiteral("<Window size=\"100,60\"><HorizontalLayout>"
                       "<Control name=\"full\" bkimage=\"file='nine.png' corner='10,10,10,10'\"/>"
                       "<Control name=\"hole\" bkimage=\"file='nine.png' corner='10,10,10,10' "
                       "hole='true'\"/></HorizontalLayout></Window>"));
    RecordingWindow w(QStringLiteral("Nine.xml"));
    ASSERT_TRUE(w.Create(nullptr, QString(), 0, 0));
    CControlUI* full = w.FindControl(QStringLiteral("full"));
    // Neither control has a width, so they share the 100 pixels equally. The points below rely on
    // this size.
    ASSERT_EQ(full->size(), QSize(50, 60));
    // With 10-pixel corners on 50x60, the far corner starts at (40,50), the top edge runs from x
    // 10 to 39, and the middle fills 10..39 by 10..49. Each point lies well inside its piece,
    // apart from (9,9), the last pixel of the first corner.
    EXPECT_EQ(PixelOf(full, {2, 2}), QColor(Qt::red));
    EXPECT_EQ(PixelOf(full, {47, 57}), QColor(Qt::red));
    EXPECT_EQ(PixelOf(full, {9, 9}), QColor(Qt::red));  // corners keep 10 pixels
    EXPECT_EQ(PixelOf(full, {25, 5}), QColor(Qt::green));
    EXPECT_EQ(PixelOf(full, {25, 30}), QColor(Qt::blue));
    CControlUI* hole = w.FindControl(QStringLiteral("hole"));
    // PixelOf starts from a transparent image, so alpha 0 means that nothing was painted there.
    // The edge checked next shows that the hole removes the middle and not the whole image.
    EXPECT_EQ(PixelOf(hole, {25, 30}).alpha(), 0);
    EXPECT_EQ(PixelOf(hole, {25, 5}), QColor(Qt::green));
}

TEST_F(Images, TextWithAZeroAlphaColourIsStillDrawn) {
    WriteLayout(
        QStringLiteral("Text.xml"),
        QStringLiteral("<Window size=\"120,40\"><Font id=\"0\" name=\"微软雅黑\" size=\"30\"/>"
                       "<Label name=\"t\" text=\"错误！\" textcolor=\"#00FF0000\" align=\"center\" "
                       "bkcolor=\"#00123456\"/></Window>"));
    RecordingWindow w(QStringLiteral("Text.xml"));
    ASSERT_TRUE(w.Create(nullptr, QString(), 0, 0));
    CControlUI* t = w.FindControl(QStringLiteral("t"));
    QImage image(t->size(), QImage::Format_ARGB32);
    // On white, any strongly red pixel must come from the text.
    image.fill(Qt::white);
    t->render(&image);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            // Adds 1 for a pixel that passes and 0 otherwise. The limits let slightly blended
            // pixels count but leave out the pale rims of smoothed glyphs.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    // A low bound instead of an exact count, as the shapes depend on the fonts installed.
    EXPECT_GT(red, 30);
    // The zero-alpha background is not drawn.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
}

TEST_F(Images, SnapshotHoldsTheControlAsPainted) {
    WriteLayout(
        QStringLiteral("Snap.xml"),
        QStringLiteral("<Window size=\"50,50\"><VerticalLayout><Control height=\"10\"/>"
                       "<Control name=\"c\" bkcolor=\"#FF00FF00\"/></VerticalLayout></Window>"));
    RecordingWindow w(QStringLiteral("Snap.xml"));
    ASSERT_TRUE(w.Create(nullptr, QString(), 0, 0));
    CControlUI* c = w.FindControl(QStringLiteral("c"));
    QImage snap = CRenderEngine::GenerateBitmap(&w.GetPaintManager(), c);
    // The window is 50 high and the sibling above takes 10, leaving 40. The picture holds the
    // control alone, and its pixels are counted from the control's own corner.
    ASSERT_EQ(snap.size(), QSize(50, 40));
    // Callers that read raw pixels depend on this format. For the opaque green below,
    // premultiplying changes nothing.
    EXPECT_EQ(snap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(snap.pixelColor(10, 10), QColor(Qt::green));
}

}  // namespace
