// The login window on a real X server, without and with a compositing
// manager: its corners and the band above its panel show the page below and
// pass its presses; the panel and the head picture rising above it are drawn.
#include <gtest/gtest.h>

#include "tests/shell/login/login_desktop_fixture.h"

using namespace bdtest;

namespace {

TEST_P(LoginDesktopTest, CornersAndTheBandAboveThePanelShowAndPassThePage) {
    // The margins, the band above the panel and the panel's round corners.
    const QPoint empty[] = {{2, 2},     {751, 2}, {100, 20}, {650, 30}, {5, 508},
                            {748, 508}, {26, 42}, {727, 42}, {26, 511}, {727, 511}};
    for (QPoint p : empty) {
        EXPECT_TRUE(Near(peer->Pixel(At(p.x(), p.y())), kPageColour))
            << p.x() << "," << p.y() << ": " << std::hex << peer->Pixel(At(p.x(), p.y()));
        const std::size_t presses = page->Presses().size();
        peer->Click(At(p.x(), p.y()));
        EXPECT_TRUE(WaitForPressOnPage(presses, At(p.x(), p.y()))) << p.x() << "," << p.y();
    }
    // The panel, and the head picture above its top edge.
    for (QPoint p : {QPoint(377, 300), QPoint(40, 60), QPoint(377, 20)}) {
        EXPECT_FALSE(Near(peer->Pixel(At(p.x(), p.y())), kPageColour)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(peer->TransientFor(login->winId()), dialog.winId());
}

INSTANTIATE_TEST_SUITE_P(Desktop, LoginDesktopTest, testing::Bool(), DesktopRunName);

}  // namespace
