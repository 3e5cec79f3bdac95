// Controls driven as a person would: clicks, keys and typing, and the notify
// events they raise, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/skinui/buttons.h"
#include "platform/skinui/edit.h"
#include "tests/platform/skinui/skin_fixture.h"

using namespace bd::skin;
using skintest::RecordingWindow;

namespace {

// The tests depend on these starting states. optA is selected in group g and optB is not, check
// starts on, off is disabled, and code is read-only. A test that changes one of them shares
// nothing with the next, since SetUp builds a fresh window.
const char* kControls = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="400,200">
  <VerticalLayout name="root">
    <HorizontalLayout height="40">
      <Button name="btn" width="80" text="确定"/>
      <Option name="optA" width="80" group="g" selected="true"/>
      <Option name="optB" width="80" group="g"/>
      <CheckBox name="check" width="80" selected="true"/>
      <Button name="off" width="80" enabled="false"/>
    </HorizontalLayout>
    <HorizontalLayout height="40">
      <Edit name="name" width="150" prompttext=" 手机号/邮箱" maxchar="8"/>
      <Edit name="psw" width="150" password="true"/>
      <Edit name="code" width="50" readonly="true"/>
    </HorizontalLayout>
    <Control/>
  </VerticalLayout>
</Window>)";

class Controls : public skintest::SkinTest {
protected:
    void SetUp() override {
        // The base points the skin library at the temporary folder and installs the DPI, so it has
        // to run before the window looks for its layout.
        SkinTest::SetUp();
        WriteLayout(QStringLiteral("Controls.xml"), QString::fromUtf8(kControls));
        window_ = std::make_unique<RecordingWindow>(QStringLiteral("Controls.xml"));
        ASSERT_TRUE(window_->Create(nullptr, QStringLiteral("controls"), 0, 0));
        window_->ShowWindow(true, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // The windowinit notify may come after the window is exposed, so the event loop is turned
        // until it has been recorded. Clearing the list earlier could let it land among the events
        // a test compares.
        QTRY_VERIFY(Contains(QStringLiteral("root:windowinit")));
        window_->events.clear();
    }
    void TearDown() override {
        // The window goes first, while the skin root and the DPI and screen providers it was built
        // with are still in place. The base TearDown then removes them.
        window_.reset();
        SkinTest::TearDown();
    }
    // Compares whole entries, so an option or check box would need its ":0" or ":1" ending to
    // match.
    bool Contains(const QString& entry) const {
        return std::find(window_->events.begin(), window_->events.end(), entry) !=
               window_->events.end();
    }
    // Gives null for an unknown name and also for a control of another class. Callers use the
    // result unchecked, so names and classes have to agree with kControls.
    template <class T>
    T* Find(const char* name) {
        return dynamic_cast<T*>(window_->FindControl(QString::fromLatin1(name)));
    }
    std::vector<QString> Events() const { return window_->events; }

    std::unique_ptr<RecordingWindow> window_;
};

TEST_F(Controls, ButtonClickNeedsPressAndReleaseOverIt) {
    auto* btn = Find<CButtonUI>("btn");
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_EQ(Events(), std::vector<QString>{QStringLiteral("btn:click")});
    window_->events.clear();
    QTest::mousePress(btn, Qt::LeftButton);
    // The release goes to the same button, but at a point 5 pixels past its right edge. Press and
    // release together are thus not enough for a click.
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(btn->width() + 5, 5));
    EXPECT_TRUE(Events().empty());
    QTest::mouseClick(Find<CButtonUI>("off"), Qt::LeftButton);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Controls, OptionsHearTheClickBeforeTheirStateChanges) {
    auto* a = Find<COptionUI>("optA");
    auto* b = Find<COptionUI>("optB");
    ASSERT_TRUE(a->IsSelected());
    QTest::mouseClick(b, Qt::LeftButton);
    // RecordingWindow reads IsSelected as each event arrives, so the endings show the order of the
    // change. optB is still 0 at its click, then optA drops to 0, and optB turns 1 last.
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("optB:click:0"),
                                              QStringLiteral("optA:selectchanged:0"),
                                              QStringLiteral("optB:selectchanged:1")}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    window_->events.clear();
    // Clicking the selected member of a group keeps it selected.
    QTest::mouseClick(b, Qt::LeftButton);
    // The single entry also shows that no selectchanged is raised when nothing changes.
    EXPECT_EQ(Events(), std::vector<QString>{QStringLiteral("optB:click:1")});
    EXPECT_TRUE(b->IsSelected());
}

TEST_F(Controls, CheckBoxTogglesAfterItsClick) {
    auto* check = Find<CCheckBoxUI>("check");
    EXPECT_EQ(check->GetClass(), QStringLiteral("CheckBoxUI"));
    QTest::mouseClick(check, Qt::LeftButton);
    // The state ending appears because CCheckBoxUI is a COptionUI to the recorder's cast. The box
    // starts on, so the click is heard with 1 and the change with 0.
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("check:click:1"),
                                              QStringLiteral("check:selectchanged:0")}));
    // The second click turns the box on again, where an option of a group would have stayed as it
    // was.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(check->GetCheck());
}

TEST_F(Controls, TypingRaisesTextChangedAndEnterRaisesReturn) {
    auto* name = Find<CEditUI>("name");
    name->SetFocus();
    // Keys typed before the focus arrives could be lost. The clear that follows drops whatever the
    // focus change raised, leaving the typing alone in the list.
    QTRY_VERIFY(name->IsFocused());
    window_->events.clear();
    QTest::keyClicks(name->LineEdit(), QStringLiteral("ab"));
    QTest::keyClick(name->LineEdit(), Qt::Key_Return);
    // One textchanged for each of the two characters. Return adds its own event and no character,
    // as the text is still "ab" afterwards.
    EXPECT_EQ(Events(), (std::vector<QString>{QStringLiteral("name:textchanged"),
                                              QStringLiteral("name:textchanged"),
                                              QStringLiteral("name:return")}));
    EXPECT_EQ(name->GetText(), QStringLiteral("ab"));
    // Nine more characters after "ab" would make eleven. The text fills up at eight, so "cdefgh"
    // goes in and "ijk" is dropped.
    QTest::keyClicks(name->LineEdit(), QStringLiteral("cdefghijk"));
    EXPECT_EQ(name->GetText(), QStringLiteral("abcdefgh"));  // maxchar 8
    // The leading space of the attribute is part of the prompt and is not trimmed.
    EXPECT_EQ(name->GetPromptText(), QStringLiteral(" 手机号/邮箱"));
    EXPECT_TRUE(Find<CEditUI>("psw")->IsPasswordMode());
    EXPECT_EQ(Find<CEditUI>("psw")->LineEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(Controls, KeysReachTheWindowAsMessagesBeforeTheControl) {
    auto* code = Find<CEditUI>("code");
    code->SetFocus();
    QTRY_VERIFY(code->IsFocused());
    // Cleared after the focus has settled, so that the messages compared below come from the three
    // keys.
    window_->messages.clear();
    QTest::keyClick(code->LineEdit(), Qt::Key_7);
    QTest::keyClick(code->LineEdit(), Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(code->LineEdit(), Qt::Key_Backspace);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const auto& m : window_->messages) {
        // HandleCustomMessage records other messages too; these would upset the comparison, so the
        // key messages are picked out.
        if (m.id == bd::app::WM_KEYDOWN || m.id == bd::app::WM_KEYUP) {
            seen.emplace_back(m.id, m.wParam);
        }
    }
    using bd::app::WM_KEYDOWN;
    using bd::app::WM_KEYUP;
    // The values are Windows virtual key codes. The same Key_7 gives 0x37 from the main row and
    // 0x67 with KeypadModifier, so the modifier has to survive the translation. Each key is a down
    // followed by its up.
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 0x37},
                                                          {WM_KEYUP, 0x37},
                                                          {WM_KEYDOWN, 0x67},
                                                          {WM_KEYUP, 0x67},
                                                          {WM_KEYDOWN, 0x08},
                                                          {WM_KEYUP, 0x08}}));
    // Read-only: the key was heard, the text never changed.
    EXPECT_TRUE(code->GetText().isEmpty());

    // A window that swallows the key keeps it from the control.
    auto* name = Find<CEditUI>("name");
    name->SetFocus();
    QTRY_VERIFY(name->IsFocused());
    // With this id in the set, HandleCustomMessage reports the key press as handled. The edit is
    // writable and focused, so the swallowing alone explains the empty text.
    window_->swallow.insert(bd::app::WM_KEYDOWN);
    QTest::keyClicks(name->LineEdit(), QStringLiteral("xyz"));
    EXPECT_TRUE(name->GetText().isEmpty());
}

TEST_F(Controls, VisibilityAndEnabledAreTheControlsOwnFlags) {
    auto* btn = Find<CButtonUI>("btn");
    btn->SetVisible(false);
    EXPECT_FALSE(btn->IsVisible());
    EXPECT_FALSE(btn->isVisible());
    btn->SetVisible(true);
    // Qt's isVisible also needs visible ancestors, which holds here because SetUp has shown the
    // window.
    EXPECT_TRUE(btn->isVisible());
    btn->SetEnabled(false);
    EXPECT_FALSE(btn->IsEnabled());
    // The button is visible again by now, so it is the enabled flag that stops the click.
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_TRUE(Events().empty());
}

}  // namespace

namespace {

// The edits hold Qt widgets of their own, which a DPI change must leave alone.
TEST_F(Controls, ADpiChangeReachesTheControlsAndRescalesTheEdits) {
    auto* name = Find<CEditUI>("name");
    name->SetText(QStringLiteral("abc"));
    // Taken at 96, the fixture's default DPI, and so the smaller size of the comparison below.
    const int before = name->LineEdit()->font().pixelSize();
    // Goes up, down and up again, so the edits are rescaled repeatedly and not just once from
    // their first state.
    for (int dpi : {192, 96, 144}) {
        window_->GetPaintManager().SetDPI(dpi);
    }
    window_->GetPaintManager().SetDPI(192);
    // Asks for a larger font than at 96, not for an exact size.
    EXPECT_GT(name->LineEdit()->font().pixelSize(), before);
    EXPECT_EQ(name->GetText(), QStringLiteral("abc"));
}

}  // namespace
