// The edges of the real program's shaped windows without a compositing
// manager, read off the screen: the error box, the toolbar with its row of
// activities open, and the class-end box. Only the pixels of a window's
// bounding shape show then; along its edges none may come out darker than
// both sides, the panel within and the desk (or window) without, as pixels
// darkened toward black do. The light panels' own outline counts as the
// panel: it is the darkest thing their rims draw.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <sstream>

#include "tests/shell/app/lesson_desktop_fixture.h"
#include "tests/support/event_wait.h"

namespace bdtest {
namespace {

// The outline the skin draws around its light panels.
constexpr QRgb kPanelOutline = 0xFFD9DDE3;
// The login window's top while the error box shows: its code boxes at the
// top of the screen, its foot above the box's panel.
constexpr int kLoginOutOfTheWay = -295;
// Rounding of the colours along a rim.
constexpr int kTolerance = 6;

int Luma(QRgb c) {
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// The pixels along the edges of the window's shape that are darker than
// both sides, described; empty when none is.
std::string DarkEdges(XPeer& peer, XWindowId window, const std::vector<QRect>& shape) {
    QRect bounds;
    for (const QRect& r : shape) {
        bounds |= r;
    }
    if (bounds.isEmpty()) {
        return "no shape";
    }
    // The shape as a mask with a margin of one, and the screen over it.
    const QRect area = bounds.adjusted(-1, -1, 1, 1);
    QImage kept(area.size(), QImage::Format_Grayscale8);
    kept.fill(0);
    {
        QPainter painter(&kept);
        for (const QRect& r : shape) {
            painter.fillRect(r.translated(-area.topLeft()), Qt::white);
        }
    }
    const QPoint origin = peer.Geometry(window).topLeft() + area.topLeft();
    const QImage screen = peer.Screen(QRect(origin, area.size()));
    auto isKept = [&](QPoint p) { return kept.rect().contains(p) && qGray(kept.pixel(p)) != 0; };

    std::ostringstream found;
    int count = 0;
    constexpr QPoint kSides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 1; y < kept.height() - 1; ++y) {
        for (int x = 1; x < kept.width() - 1; ++x) {
            const QPoint p(x, y);
            if (!isKept(p)) {
                continue;
            }
            for (QPoint side : kSides) {
                if (isKept(p + side)) {
                    continue;
                }
                const QRgb rim = screen.pixel(p);
                const QRgb outside = screen.pixel(p + side);
                const QRgb inside = isKept(p - side) ? screen.pixel(p - side) : rim;
                const int lightest = std::min({Luma(inside), Luma(outside), Luma(kPanelOutline)});
                if (Luma(rim) < lightest - kTolerance) {
                    if (++count <= 8) {
                        found << " (" << origin.x() + x << "," << origin.y() + y << ") " << std::hex
                              << (rim & 0xFFFFFF) << " between " << (inside & 0xFFFFFF) << " and "
                              << (outside & 0xFFFFFF) << std::dec;
                    }
                    break;
                }
            }
        }
    }
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + " dark edge pixels:" + found.str();
}

// The part of a box's shape above its panel: the error box's close button.
QRect PartAbovePanel(const std::vector<QRect>& shape) {
    int panelTop = INT_MAX;
    for (const QRect& r : shape) {
        if (r.width() > 100) {
            panelTop = std::min(panelTop, r.top());
        }
    }
    QRect part;
    for (const QRect& r : shape) {
        if (r.bottom() < panelTop) {
            part |= r;
        }
    }
    return part;
}

class KeptEdgesDesktopTest : public LessonDesktopTest {
protected:
    // Drags the login window by its header, as far as the screen lets the
    // pointer go each time, until its top is at `top`.
    void MoveLogin(XWindowId login, int top) {
        for (int attempt = 0; attempt < 6 && peer->Geometry(login).top() != top; ++attempt) {
            const QRect before = peer->Geometry(login);
            // A point of its header or foot that is on the screen.
            const QPoint grip = before.topLeft() + QPoint(100, before.top() < 0 ? 450 : 100);
            const int by = std::clamp(top - before.top(), -grip.y(), 799 - grip.y());
            peer->Drag(grip, grip + QPoint(0, by));
            WaitUntil([&] { return peer->Geometry(login) != before; }, 3000);
        }
    }
};

TEST_P(KeptEdgesDesktopTest, NoEdgeOfTheBoxesOrTheToolbarIsDarkerThanBothSides) {
    ASSERT_TRUE(StartProgram());
    XWindowId login = WaitForLogin();
    ASSERT_NE(login, 0u) << ProgramOutput();
    WaitUntilQuiet();
    const int loginTop = peer->Geometry(login).top();
    // Out of the way, its code boxes still at the top of the screen, so that
    // the error box's panel lies over the desk; then a code the service does
    // not know.
    MoveLogin(login, kLoginOutOfTheWay);
    ASSERT_EQ(peer->Geometry(login).top(), kLoginOutOfTheWay);
    TypeCode(login, "5678");
    XWindowId box = WaitForBox();
    ASSERT_NE(box, 0u) << ProgramOutput();
    std::vector<QRect> shape = SettledShape(box);
    EXPECT_EQ(DarkEdges(*peer, box, shape), "") << "the error box";
    const QRect close = PartAbovePanel(shape);
    ASSERT_FALSE(close.isEmpty());
    ClickIn(box, close.center());
    ASSERT_TRUE(peer->WaitUntilGone(box, kWait));

    // The login window back in its place for the right code.
    login = WaitForLogin();
    ASSERT_NE(login, 0u);
    MoveLogin(login, loginTop);
    TypeCode(login, "1234");
    const XWindowId coursePage = WaitForCoursePage();
    ASSERT_NE(coursePage, 0u) << ProgramOutput();
    const XWindowId toolbar = EnterClass(coursePage);
    ASSERT_NE(toolbar, 0u) << ProgramOutput();
    SettledShape(toolbar);
    ClickIn(toolbar, kToolbarInteract);
    // The row of activities folds out to the left of the bar.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<QRect> now = peer->BoundingShape(toolbar);
        return std::any_of(now.begin(), now.end(), [](const QRect& r) { return r.left() < 100; });
    }));
    shape = SettledShape(toolbar);
    EXPECT_EQ(DarkEdges(*peer, toolbar, shape), "") << "the toolbar";

    // The toolbar's close: the class-end box.
    box = ClickForBox(toolbar, kToolbarClose);
    ASSERT_NE(box, 0u) << ProgramOutput();
    shape = SettledShape(box);
    EXPECT_EQ(DarkEdges(*peer, box, shape), "") << "the class-end box";
    // "确定": the class ends and the program with it.
    Agree(box);
    EXPECT_EQ(WaitForExit(), std::optional<int>(0)) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktop, KeptEdgesDesktopTest, testing::Values(false), DesktopRunName);

}  // namespace
}  // namespace bdtest
