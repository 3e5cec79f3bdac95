// The hint box on a real X server over the login window, without and with a
// compositing manager: around its panel the login window stays visible,
// dimmed by the box's backdrop under a compositor and undimmed without one,
// never black; the panel itself is drawn; a real click answers it.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/skinui/control.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/hint_box/hint_box.h"
#include "tests/shell/login/login_desktop_fixture.h"

using namespace bdtest;

namespace {

// The box's backdrop: black at 40 %.
constexpr int kBackdropAlpha = 0x66;

class HintBoxDesktopTest : public LoginDesktopTest {
protected:
    QRgb Around(QRgb before) const {
        return Composited() ? Blend(0xFF000000, kBackdropAlpha, before) : before;
    }
};

TEST_P(HintBoxDesktopTest, LeavesTheWindowAroundItsPanelVisibleAndDrawsThePanel) {
    // Around the panel (545 x 362 in the middle of the screen): the login
    // window, and the page beside it.
    const QPoint around[] = {{300, 400}, {950, 400}, {640, 190}, {640, 620}, {100, 100}};
    std::vector<QRgb> before;
    for (QPoint p : around) {
        before.push_back(peer->Pixel(p));
    }
    const QPoint panel(640, 240);
    const QRgb panelBefore = peer->Pixel(panel);

    CHintBox box([](std::wstring, std::wstring, std::wstring, int) { return 0; });
    bool checked = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitForScreen(panel, [&](QRgb c) { return !Near(c, panelBefore); }));
        ASSERT_TRUE(WaitForScreen(around[4], [&](QRgb c) { return Near(c, Around(before[4])); }))
            << std::hex << peer->Pixel(around[4]);
        for (std::size_t i = 0; i < std::size(around); ++i) {
            const QRgb now = peer->Pixel(around[i]);
            EXPECT_TRUE(Near(now, Around(before[i])))
                << around[i].x() << "," << around[i].y() << ": " << std::hex << now << " over "
                << before[i];
            EXPECT_NE(now & 0xFFFFFF, 0u);
        }
        checked = true;
        CErrorHintUI* window = box.Box();
        ASSERT_NE(window, nullptr);
        bd::skin::CControlUI* refuse = window->FindControl(QStringLiteral("RefuseBtn"));
        ASSERT_NE(refuse, nullptr);
        peer->Click(refuse->mapToGlobal(refuse->rect().center()));
    });
    const int answer = box.Show(login.get(), QStringLiteral("WarningUI.xml"),
                                QStringLiteral("确定关闭？"), 2, 2, false, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(answer, 4);
    // Gone, the screen is as it was.
    EXPECT_TRUE(WaitForScreen(around[0], [&](QRgb c) { return Near(c, before[0]); }));
}

INSTANTIATE_TEST_SUITE_P(Desktop, HintBoxDesktopTest, testing::Bool(), DesktopRunName);

}  // namespace
