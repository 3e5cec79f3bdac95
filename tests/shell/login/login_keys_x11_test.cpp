// The connect-code entry on a real X server, typed with real key events: a
// held digit key, which the server repeats as X11 does (a release and a press
// for every repeat), types one digit; Escape changes nothing.
#include <X11/keysym.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "common/app_messages.h"

#include "tests/shell/login/login_fixture.h"
#include "tests/support/x_input.h"

namespace logintest {
namespace {

// Counts the auto-repeated presses of one key that reach the program's
// windows (each X event once, before a widget sees it).
class RepeatCounter : public QObject {
public:
    explicit RepeatCounter(int key) : key_(key) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~RepeatCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int repeats() const { return repeats_; }
    bool released() const { return released_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            watched->isWindowType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == key_ && key->isAutoRepeat() && event->type() == QEvent::KeyPress) {
                ++repeats_;
            }
            if (key->key() == key_ && !key->isAutoRepeat() && event->type() == QEvent::KeyRelease) {
                released_ = true;
            }
        }
        return false;
    }

private:
    int key_;
    int repeats_ = 0;
    bool released_ = false;
};

class CodeKeys : public LoginWindowTest {
protected:
    void SetUp() override {
        LoginWindowTest::SetUp();
        ASSERT_TRUE(input_.ok());
        input_.SetAutoRepeat(true);
        Open();
        ASSERT_EQ(FocusedControl(), QStringLiteral("firstNum"));
    }
    // One real press and release, then the events it caused.
    void Tap(unsigned long keysym) {
        input_.Tap(keysym);
        QCoreApplication::processEvents();
    }
    size_t CodeRequests() const { return service.Requests("/apis/loginByCode/login").size(); }

    bdtest::XInput input_;
};

TEST_F(CodeKeys, AHeldDigitKeyTypesOneDigit) {
    {
        RepeatCounter counter(Qt::Key_1);
        input_.KeyDown(XK_1);
        ASSERT_TRUE(WaitUntil([&] { return counter.repeats() >= 6; }));
        input_.KeyUp(XK_1);
        ASSERT_TRUE(WaitUntil([&] { return counter.released(); }));
    }
    EXPECT_EQ(CodeBoxes(), QStringLiteral("1"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("secondNum"));
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_EQ(CodeRequests(), 0u);

    // The next presses go on from there, and the code goes out once.
    for (unsigned long key : {XK_2, XK_3, XK_4}) {
        Tap(key);
    }
    ASSERT_TRUE(WaitUntil([&] { return CodeRequests() == 1; }));
    EXPECT_EQ(service.Requests("/apis/loginByCode/login").back().Param("connectCode"), "1234");
    ASSERT_TRUE(delegate_.WaitForPost(WM_SHOW_CONTENT));
}

TEST_F(CodeKeys, EscapeChangesNothing) {
    Tap(XK_5);
    ASSERT_TRUE(WaitUntil([&] { return CodeBoxes() == QStringLiteral("5"); }));
    for (int i = 0; i < 3; ++i) {
        Tap(XK_Escape);
    }
    // A digit after them still lands, so the Escapes have been handled.
    Tap(XK_6);
    ASSERT_TRUE(WaitUntil([&] { return CodeBoxes() == QStringLiteral("56"); }));
    EXPECT_EQ(FocusedControl(), QStringLiteral("thirdNum"));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->IsDestroyed());
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_TRUE(delegate_.Posts().empty());
    EXPECT_TRUE(answerer_->Texts().empty());
}

}  // namespace
}  // namespace logintest
