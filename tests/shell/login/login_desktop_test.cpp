// The login window on a real X server, without and with a compositing
// manager: its corners and the band above its panel show the page below and
// pass its presses; the panel and the head picture rising above it are drawn.
#include <gtest/gtest.h>

#include "platform/skinui/dpi.h"
#include "shell/controls/window_handoff.h"
#include "shell/login/user_login_frame.h"
#include "skin/skin_assets.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/event_wait.h"

using namespace bdtest;

namespace {

// The login window at 96 DPI, centred on the 1280 x 800 screen.
const QRect kLogin((1280 - 754) / 2, (800 - 514) / 2, 754, 514);

class LoginDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        InitSkinAssets();
        bd::skin::SetDpiProvider([] { return 96; });
        login = std::make_unique<CUserLoginFrame>();
        login->SetSkinFile(L"Login.xml");
        ASSERT_TRUE(login->Create(&dialog, QStringLiteral("登录窗口"), kOverlappedWindowStyle, 0));
        login->ShowFrame(true, true);
        ASSERT_TRUE(WaitForScreen(At(377, 300), [](QRgb c) { return !Near(c, kPageColour); }));
    }
    void TearDown() override {
        login.reset();
        bd::skin::SetDpiProvider({});
        DesktopTest::TearDown();
    }
    static QPoint At(int x, int y) { return kLogin.topLeft() + QPoint(x, y); }

    QWidget dialog;
    std::unique_ptr<CUserLoginFrame> login;
};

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
    EXPECT_EQ(peer->TransientFor(static_cast<std::uint32_t>(login->winId())), dialog.winId());
}

INSTANTIATE_TEST_SUITE_P(Desktop, LoginDesktopTest, testing::Bool(), DesktopRunName);

}  // namespace
