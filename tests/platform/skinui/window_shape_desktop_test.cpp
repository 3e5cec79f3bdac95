// A translucent skin window on a real X server, as the screen and the mouse
// find it, without and with a compositing manager: transparent pixels show
// the page below and let its presses through, drawn ones show as drawn, faint
// ones never black; the shapes follow what the window draws, its DPI and a
// compositor that starts or stops.
#include <gtest/gtest.h>

#include "platform/app/messages.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "platform/skinui/window_impl_base.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_dir.h"

using namespace bdtest;
using namespace bd::skin;

namespace {

constexpr QRgb kSolid = 0xFFD03030;
constexpr QRgb kMostlyColour = 0xFF2040E0;
constexpr int kMostlyAlpha = 0xCC;
constexpr int kDimAlpha = 0x66;

class Sample : public WindowImplBase {
public:
    QString GetSkinFile() override { return QStringLiteral("Sample.xml"); }
};

class ShapeTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        dir.Write("Sample.xml",
                  "<Window size=\"300,200\" bktrans=\"true\"><VerticalLayout>"
                  "<HorizontalLayout height=\"100\">"
                  "<HorizontalLayout width=\"100\">"
                  "<Control name=\"solid\" bkcolor=\"#FFD03030\"/></HorizontalLayout>"
                  "<Control name=\"dim\" width=\"100\" bkcolor=\"#66000000\"/>"
                  "<Control name=\"mostly\" width=\"100\" bkcolor=\"#CC2040E0\"/>"
                  "</HorizontalLayout><Control/></VerticalLayout></Window>");
        SkinResources::SetRoot(QString::fromStdString(dir.path().string()));
        SetDpiProvider([] { return 96; });
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("sample"), 0, 0, QRect(kAt, kSize)));
        window.ShowWindow(true, false);
        ASSERT_TRUE(WaitForScreen(At(50, 50), [](QRgb c) { return Near(c, kSolid); }));
    }
    void TearDown() override {
        window.Close();
        WaitUntil([&] { return window.IsDestroyed(); });
        SkinResources::SetRoot(QString());
        SetDpiProvider({});
        DesktopTest::TearDown();
    }
    static QPoint At(int x, int y) { return kAt + QPoint(x, y); }
    // What the dim part must look like: blended over the page, or left out.
    QRgb Dimmed() const {
        return Composited() ? Blend(0xFF000000, kDimAlpha, kPageColour) : kPageColour;
    }
    QRgb Mostly() const {
        // Without a compositor the pixel the shape keeps shows in its own
        // colour, not darkened toward black.
        return Composited() ? Blend(kMostlyColour, kMostlyAlpha, kPageColour) : kMostlyColour;
    }
    // Clicks `at`, then an empty part; true when only the second click
    // reached the page (so the first one went to the window).
    bool WindowTakesClick(QPoint at, QPoint empty = At(150, 150)) {
        const std::size_t before = page->Presses().size();
        peer->Click(at);
        peer->Click(empty);
        return WaitForPressOnPage(before, empty) && page->Presses().size() == before + 1;
    }

    static constexpr QPoint kAt{200, 150};
    static constexpr QSize kSize{300, 200};
    TempDir dir;
    Sample window;
};

TEST_P(ShapeTest, TransparentPixelsShowAndPassWhatIsBelow) {
    EXPECT_TRUE(Near(peer->Pixel(At(150, 150)), kPageColour));
    EXPECT_TRUE(Near(peer->Pixel(At(299, 199)), kPageColour));
    EXPECT_TRUE(Near(peer->Pixel(At(150, 50)), Dimmed())) << std::hex << peer->Pixel(At(150, 50));
    EXPECT_TRUE(Near(peer->Pixel(At(250, 50)), Mostly())) << std::hex << peer->Pixel(At(250, 50));

    const std::size_t before = page->Presses().size();
    peer->Click(At(150, 150));
    EXPECT_TRUE(WaitForPressOnPage(before, At(150, 150)));
    EXPECT_TRUE(WindowTakesClick(At(50, 50)));
    EXPECT_TRUE(WindowTakesClick(At(250, 50)));
}

TEST_P(ShapeTest, ShapesFollowWhatTheWindowDraws) {
    window.FindControl(QStringLiteral("solid"))->SetVisible(false);
    ASSERT_TRUE(WaitForScreen(At(50, 50), [](QRgb c) { return Near(c, kPageColour); }));
    const std::size_t before = page->Presses().size();
    peer->Click(At(50, 50));
    EXPECT_TRUE(WaitForPressOnPage(before, At(50, 50)));

    window.FindControl(QStringLiteral("solid"))->SetVisible(true);
    ASSERT_TRUE(WaitForScreen(At(50, 50), [](QRgb c) { return Near(c, kSolid); }));
    EXPECT_TRUE(WindowTakesClick(At(50, 50)));
}

TEST_P(ShapeTest, ShapesFollowADpiChange) {
    QRect suggested(kAt, kSize * 2);
    window.SendMessage(bd::app::WM_DPICHANGED, bd::app::MakeWParam(192, 192),
                       reinterpret_cast<bd::app::LPARAM>(&suggested));
    // The parts are twice as large: the solid one reaches (199, 199).
    ASSERT_TRUE(WaitForScreen(At(190, 190), [](QRgb c) { return Near(c, kSolid); }));
    EXPECT_TRUE(Near(peer->Pixel(At(300, 300)), kPageColour));
    EXPECT_TRUE(Near(peer->Pixel(At(590, 390)), kPageColour));
    EXPECT_TRUE(WindowTakesClick(At(190, 190), At(300, 300)));
}

TEST_P(ShapeTest, ShapesAndColoursFollowACompositorThatStartsOrStops) {
    SetCompositor(!Composited());
    const QRgb flipped = Composited() ? kPageColour : Blend(0xFF000000, kDimAlpha, kPageColour);
    const QRgb mostlyFlipped =
        Composited() ? kMostlyColour : Blend(kMostlyColour, kMostlyAlpha, kPageColour);
    EXPECT_TRUE(WaitForScreen(At(150, 50), [&](QRgb c) { return Near(c, flipped); }))
        << std::hex << peer->Pixel(At(150, 50));
    EXPECT_TRUE(WaitForScreen(At(250, 50), [&](QRgb c) { return Near(c, mostlyFlipped); }))
        << std::hex << peer->Pixel(At(250, 50));
    SetCompositor(Composited());
    EXPECT_TRUE(WaitForScreen(At(150, 50), [&](QRgb c) { return Near(c, Dimmed()); }))
        << std::hex << peer->Pixel(At(150, 50));
    EXPECT_TRUE(WaitForScreen(At(250, 50), [&](QRgb c) { return Near(c, Mostly()); }))
        << std::hex << peer->Pixel(At(250, 50));
    EXPECT_TRUE(Near(peer->Pixel(At(150, 150)), kPageColour));
}

INSTANTIATE_TEST_SUITE_P(Desktop, ShapeTest, testing::Bool(), DesktopRunName);

}  // namespace
