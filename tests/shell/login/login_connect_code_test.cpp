// The connect-code entry, typed on the keyboard, against the local classroom
// service: the digit and backspace keys across the four boxes, the
// submission, a refused code, and what the answer's course and class open.
#include <QLineEdit>
#include <QTest>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/edit.h"
#include "platform/sys/private_profile.h"
#include "shell/controls/page_record.h"
#include "tests/shell/login/login_fixture.h"

namespace logintest {
namespace {

using bd::skin::CEditUI;

// In typing order, so index i means the same box as CodeBox(i) in the fixture, which keeps its own
// copy of the names. FindControl looks the boxes up by these strings, so the spelling has to stay
// as it is.
const char* const kBoxes[] = {"firstNum", "secondNum", "thirdNum", "forthNum"};

class ConnectCode : public LoginWindowTest {
protected:
    // A click lands on the box's line, which covers it.
    void FocusBox(int i) {
        auto* box = Find<CEditUI>(kBoxes[i]);
        QTest::mouseClick(box->LineEdit(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return FocusedControl() == QString::fromLatin1(kBoxes[i]); }));
    }
    size_t CodeRequests() const { return service.Requests("/apis/loginByCode/login").size(); }
    // Reads the newest request, and back() needs one to be there, so call it only after an answer
    // has shown up as a post or a hint box.
    std::string SentCode() const {
        return service.Requests("/apis/loginByCode/login").back().Param("connectCode");
    }
};

TEST_F(ConnectCode, TheWindowOpensOnTheEntryReadyForTheFirstDigit) {
    // A leftover address is planted before the window opens; the check below finds it empty, so
    // opening the entry has to clear it.
    CourseContext.With([](CourseContextRecord& c) { c.courseBeginUrl = L"http://old/begin"; });
    Open();
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_FALSE(Visible("StartLoginUI"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
    EXPECT_FALSE(window_->IsInputMethodOn());
    EXPECT_TRUE(CourseContext.Copy().courseBeginUrl.empty());
    // Centred on the 1024 x 768 screen for its 754 x 514.
    EXPECT_EQ(window_->pos(), QPoint(135, 127));
    EXPECT_EQ(Find<CEditUI>("firstNum")->GetTextPadding(), QMargins(18, 0, 0, 0));
    EXPECT_NE(window_->FindControl(QStringLiteral("CloseBtn")), nullptr);
    EXPECT_NE(window_->FindControl(QStringLiteral("minbtn")), nullptr);
}

TEST_F(ConnectCode, FourDigitsFromEitherKeyRowSubmitTheCodeAndOpenItsClass) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"digit row", Qt::NoModifier}, {"numeric keypad", Qt::KeypadModifier}};
    // Written before Open() and left in place for both cases; it turns up as thirdScreenMode 1 in
    // the context.
    bd::sys::WritePrivateProfileString("ConfigInfo", "thirdScreenCkBox", "1",
                                       bdtest::SuiteProgramFolder() + "Configure.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service, the context and the delegate outlive the window, so the first case's
        // requests and ids are cleared before the second. Posts stay on record, so the wait below
        // is for a number above the old one.
        service.ClearRequests();
        CourseContext.Replace({});
        const size_t posts = delegate_.Posts().size();
        Open();
        for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
            PressKey(key, c.modifiers);
        }
        EXPECT_EQ(CodeBoxes(), QStringLiteral("1234"));
        // Looked at straight after the fourth key, before the test waits for the answer: the entry
        // has already given way to the waiting panel.
        EXPECT_TRUE(Visible("NumCodeWait"));
        EXPECT_FALSE(Visible("ShareScreenCodeUI"));
        ASSERT_TRUE(WaitUntil([&] { return delegate_.Posts().size() > posts; }));
        const auto post = delegate_.Posts().back();
        EXPECT_EQ(post.id, WM_SHOW_CONTENT);
        EXPECT_EQ(post.wParam, 0u);  // the class's course page
        EXPECT_EQ(SentCode(), "1234");
        const CourseContextRecord context = CourseContext.Copy();
        EXPECT_EQ(context.courseid, L"11");
        EXPECT_EQ(context.classid, L"22");
        EXPECT_EQ(context.thirdScreenMode, 1);
        // Open() builds the new frame before it lets go of the old one, so without this two
        // windows would exist side by side in the next case.
        window_.reset();
    }
    bd::sys::WritePrivateProfileString("ConfigInfo", "thirdScreenCkBox", std::nullopt,
                                       bdtest::SuiteProgramFolder() + "Configure.ini");
}

// The joined text doesn't tell which box holds what, so the focus is checked beside it.
TEST_F(ConnectCode, BackspaceEmptiesTheFocusedBoxAndStepsBack) {
    Open();
    PressKey(Qt::Key_1);
    PressKey(Qt::Key_2);
    EXPECT_EQ(FocusedControl(), QStringLiteral("thirdNum"));
    PressKey(Qt::Key_Backspace);  // the empty third box: focus back only
    EXPECT_EQ(FocusedControl(), QStringLiteral("secondNum"));
    EXPECT_EQ(CodeBoxes(), QStringLiteral("12"));
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
    EXPECT_EQ(CodeBoxes(), QStringLiteral("1"));
    PressKey(Qt::Key_Backspace);  // the first box keeps the focus
    EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
    EXPECT_EQ(CodeBoxes(), QString());
    PressKey(Qt::Key_A);  // not a digit: nothing
    EXPECT_EQ(CodeBoxes(), QString());
    EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
}

TEST_F(ConnectCode, ADigitReplacesTheBoxAndAGapTakesTheFocusInsteadOfSubmitting) {
    Open();
    PressKey(Qt::Key_1);
    // Box 0 already holds 1 and the focus has moved on, so it takes a click to return; the 5 then
    // gives "5", not "15" or "51".
    FocusBox(0);
    PressKey(Qt::Key_5);
    EXPECT_EQ(CodeBox(0), QStringLiteral("5"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("secondNum"));

    // With 5 in the first box and 9 in the last, the second and third are still empty. Filling the
    // last box is therefore not enough to submit, and the focus goes to the first gap, the second
    // box.
    FocusBox(3);
    PressKey(Qt::Key_9);
    EXPECT_EQ(CodeBox(3), QStringLiteral("9"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("secondNum"));
    EXPECT_TRUE(Visible("ShareScreenCodeUI"));
    EXPECT_EQ(CodeRequests(), 0u);
}

TEST_F(ConnectCode, ARefusedCodeShowsTheServersTextThenAnEmptyEntry) {
    Open();
    // No answer is queued, so the service's own rule applies: it refuses 9999, while 1234 gets
    // course 11 and class 22 in the test above.
    for (Qt::Key key : {Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_9}) {
        PressKey(key);
    }
    ASSERT_TRUE(answerer_->WaitForBoxes(1));
    EXPECT_EQ(answerer_->Texts()[0], QStringLiteral("投屏码错误或已失效"));
    ASSERT_TRUE(WaitUntil([&] { return Visible("ShareScreenCodeUI"); }));
    EXPECT_FALSE(Visible("NumCodeWait"));
    EXPECT_EQ(CodeBoxes(), QString());
    EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
    EXPECT_TRUE(delegate_.Posts().empty());
    EXPECT_EQ(SentCode(), "9999");
}

TEST_F(ConnectCode, TheAnswersCourseAndClassDecideWhatOpens) {
    struct Case {
        const char* what;
        const char* clazz;
        bool opens;
    } cases[] = {
        {"neither: the course page without a class", "{}", true},
        {"only the course: refused, and the entry is back", R"({"courseId":11})", false},
        {"only the class: refused, and the entry is back", R"({"classId":22})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseContext.Replace({});
        const size_t posts = delegate_.Posts().size();
        // The count runs on through the whole test: the second case starts at 0 boxes and waits
        // for 1, the third starts at 1 and waits for 2.
        const size_t boxes = answerer_->Texts().size();
        // Queued for the next request in place of the usual answer. The last two braces close data
        // and the whole object, so the second case sends clazz as {"courseId":11}. The result is 1
        // throughout, which leaves the refusal to the window's own reading of the answer.
        service.Queue(
            "/apis/loginByCode/login",
            classroom::Answer::Json(R"({"result":1,"errorMsg":"","data":{"url":"","clazz":)" +
                                    std::string(c.clazz) + "}}"));
        Open();
        for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
            PressKey(key);
        }
        if (c.opens) {
            ASSERT_TRUE(WaitUntil([&] { return delegate_.Posts().size() > posts; }));
            const auto post = delegate_.Posts().back();
            EXPECT_EQ(post.id, WM_SHOW_CONTENT);
            ASSERT_NE(post.wParam, 0u);
            // The record belongs to delegate_, which deletes it in its destructor, so the test
            // only reads it.
            const auto* record = reinterpret_cast<const PageRecord*>(post.wParam);
            EXPECT_EQ(record->startWithCourseList, 0);
            EXPECT_EQ(record->withoutClass, 1);
            EXPECT_EQ(record->listX, 0);
            EXPECT_EQ(record->listY, 0);
            EXPECT_EQ(answerer_->Texts().size(), boxes);
        } else {
            ASSERT_TRUE(answerer_->WaitForBoxes(boxes + 1));
            EXPECT_EQ(answerer_->Texts().back(), QStringLiteral("数据解析失败"));
            ASSERT_TRUE(WaitUntil([&] { return Visible("ShareScreenCodeUI"); }));
            EXPECT_FALSE(Visible("NumCodeWait"));
            EXPECT_EQ(CodeBoxes(), QString());
            EXPECT_EQ(FocusedControl(), QStringLiteral("firstNum"));
            EXPECT_EQ(delegate_.Posts().size(), posts);
            // The teacher can type again, and the next answer alone decides:
            // naming neither, it opens the course page without a class.
            service.Queue("/apis/loginByCode/login",
                          classroom::Answer::Json(
                              R"({"result":1,"errorMsg":"","data":{"url":"","clazz":{}}})"));
            for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
                PressKey(key);
            }
            // The refusal added no post, so the count taken before it still serves.
            ASSERT_TRUE(WaitUntil([&] { return delegate_.Posts().size() > posts; }));
            EXPECT_EQ(delegate_.Posts().back().id, WM_SHOW_CONTENT);
            ASSERT_NE(delegate_.Posts().back().wParam, 0u);
            EXPECT_EQ(
                reinterpret_cast<const PageRecord*>(delegate_.Posts().back().wParam)->withoutClass,
                1);
        }
        window_.reset();
    }
}

}  // namespace
}  // namespace logintest
