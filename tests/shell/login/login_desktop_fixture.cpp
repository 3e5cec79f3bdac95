/*
 * Puts the login frame, owned by a plain dialog widget, on the desktop test's screen and holds the
 * test back until a panel pixel differs from the page colour.
 */
#include "tests/shell/login/login_desktop_fixture.h"

#include "platform/skinui/dpi.h"
#include "shell/controls/window_handoff.h"
#include "skin/skin_assets.h"

namespace bdtest {

void LoginDesktopTest::SetUp() {
    DesktopTest::SetUp();
    InitSkinAssets();
    bd::skin::SetDpiProvider([] { return 96; });
    login = std::make_unique<CUserLoginFrame>();
    login->SetSkinFile(L"Login.xml");
    ASSERT_TRUE(login->Create(&dialog, QStringLiteral("登录窗口"), kOverlappedWindowStyle, 0));
    login->ShowFrame(true, true);
    // Drawn: the middle of its panel.
    ASSERT_TRUE(WaitForScreen(At(377, 300), [](QRgb c) { return !Near(c, kPageColour); }));
}

void LoginDesktopTest::TearDown() {
    // The frame goes while its owner and the desktop are still there.
    login.reset();
    bd::skin::SetDpiProvider({});
    DesktopTest::TearDown();
}

}  // namespace bdtest
