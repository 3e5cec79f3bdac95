// The connect-code entry on a real X server, typed with real key events: a
// held digit key, which the server repeats as X11 does (a release and a press
// for every repeat), types one digit; Escape changes nothing.
#include <X11/keysym.h>

#include "common/app_messages.h"
#include "tests/shell/login/login_fixture.h"
#include "tests/support/key_counter.h"
#include "tests/support/x_desktop.h"

namespace logintest {
namespace {

class CodeKeys : public LoginWindowTest {
protected:
    void SetUp() override {
        LoginWindowTest::SetUp();
        ASSERT_TRUE(peer_.ok());
        peer_.SetAutoRepeat(true);
        Open();
        ASSERT_EQ(FocusedControl(), QStringLiteral("firstNum"));
    }
    // One real press and release, handled.
    void Tap(unsigned long keysym, int qtKey) {
        bdtest::KeyCounter counter(qtKey);
        peer_.PressKey(window_->winId(), keysym);
        ASSERT_TRUE(WaitUntil([&] { return counter.releases() == 1; }));
    }
    size_t CodeRequests() const { return service.Requests("/apis/loginByCode/login").size(); }

    bdtest::XPeer peer_;
};

TEST_F(CodeKeys, AHeldDigitKeyTypesOneDigit) {
    {
        bdtest::KeyCounter counter(Qt::Key_1);
        peer_.KeyDown(XK_1);
        ASSERT_TRUE(WaitUntil([&] { return counter.repeatedPresses() >= 6; }));
        peer_.KeyUp(XK_1);
        ASSERT_TRUE(WaitUntil([&] { return counter.releases() == 1; }));
    }
    EXPECT_EQ(CodeBoxes(), QStringLiteral("1"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("secondNum"));
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_EQ(CodeRequests(), 0u);

    // The next presses go on from there, and the code goes out once.
    Tap(XK_2, Qt::Key_2);
    Tap(XK_3, Qt::Key_3);
    Tap(XK_4, Qt::Key_4);
    ASSERT_TRUE(WaitUntil([&] { return CodeRequests() == 1; }));
    EXPECT_EQ(service.Requests("/apis/loginByCode/login").back().Param("connectCode"), "1234");
    ASSERT_TRUE(delegate_.WaitForPost(WM_SHOW_CONTENT));
}

TEST_F(CodeKeys, EscapeChangesNothing) {
    Tap(XK_5, Qt::Key_5);
    EXPECT_EQ(CodeBoxes(), QStringLiteral("5"));
    for (int i = 0; i < 3; ++i) {
        Tap(XK_Escape, Qt::Key_Escape);
    }
    Tap(XK_6, Qt::Key_6);
    EXPECT_EQ(CodeBoxes(), QStringLiteral("56"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("thirdNum"));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->IsDestroyed());
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_TRUE(delegate_.Posts().empty());
    EXPECT_TRUE(answerer_->Texts().empty());
}

}  // namespace
}  // namespace logintest
