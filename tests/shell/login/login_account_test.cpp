// The account sign-in of the login window, typed and clicked, against the
// local classroom service: empty fields, refusals with their hint and log
// line, success, the stored account of the remembered-login file, and the
// TAB in the edits.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <fstream>

#include "common/app_messages.h"
#include "platform/skinui/edit.h"
#include "platform/sys/text_convert.h"
#include "shell/controls/page_record.h"
#include "tests/shell/login/login_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace logintest {
namespace {

using bd::skin::CEditUI;

class AccountSignIn : public LoginWindowTest {
protected:
    void ToAccountView() {
        Click("BackToLoginUIBtn");
        ASSERT_TRUE(WaitUntil([&] { return Visible("userName"); }));
    }
    std::string WriteRememberedLogin(const std::string& content) {
        const auto path = files_.Write("KestrelroomInfo.UBI", content);
        return path.string();
    }
    size_t SignInRequests() const { return service.Requests("/api/login").size(); }

    bdtest::TempDir files_;
};

TEST_F(AccountSignIn, EmptyNameOrPasswordShowsItsHintAndSendsNothing) {
    struct Case {
        QString name;
        QString password;
        QString hint;
    } cases[] = {
        {"", "teacher", "用户名为空！请您重新输入！"},
        {"teacher", "", "密码为空！请您重新输入！"},
        {"", "", "用户名为空！请您重新输入！"},
    };
    Open();
    ToAccountView();
    size_t boxes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        Find<CEditUI>("userName")->SetText(c.name);
        Find<CEditUI>("userPsw")->SetText(c.password);
        Click("userLogin");
        ASSERT_TRUE(answerer_->WaitForBoxes(++boxes));
        EXPECT_EQ(answerer_->Texts().back(), c.hint);
        EXPECT_TRUE(Visible("StartLoginUI"));
        EXPECT_FALSE(Visible("userLoginVerWait"));
    }
    EXPECT_EQ(SignInRequests(), 0u);
}

TEST_F(AccountSignIn, EnterMovesFromNameToPasswordAndThereSignsIn) {
    bdtest::DebugCapture debug;
    Open();
    ToAccountView();
    Type("userName", "teacher");
    PressEnter("userName");
    EXPECT_EQ(FocusedControl(), QStringLiteral("userPsw"));
    EXPECT_EQ(SignInRequests(), 0u);
    Type("userPsw", "teacher");
    PressEnter("userPsw");
    EXPECT_TRUE(Visible("userLoginVerWait"));
    EXPECT_FALSE(Visible("StartLoginUI"));

    ASSERT_TRUE(delegate_.WaitForPost(WM_SHOW_CONTENT));
    const auto post = delegate_.Posts().back();
    ASSERT_NE(post.wParam, 0u);
    const auto* record = reinterpret_cast<const PageRecord*>(post.wParam);
    EXPECT_EQ(record->startWithCourseList, 1);
    EXPECT_EQ(record->withoutClass, 0);
    EXPECT_EQ(record->listX, 10001);  // the teacher's uid
    EXPECT_EQ(record->listY, 0);
    ASSERT_EQ(SignInRequests(), 1u);
    EXPECT_EQ(service.Requests("/api/login")[0].Param("name"), "teacher");
    EXPECT_NE(debug.text().find("UserLogin ok\r\n"), std::string::npos);
    EXPECT_TRUE(answerer_->Texts().empty());
}

TEST_F(AccountSignIn, ARefusalShowsTheServersTextLogsItAndGivesTheFieldsBack) {
    Open();
    ToAccountView();
    // Blanks count here: a name of blanks goes to the client (which trims it
    // for the query, so the service answers that a parameter is missing).
    Type("userName", "   ");
    Type("userPsw", "wrong");
    Click("userLogin");
    ASSERT_TRUE(answerer_->WaitForBoxes(1));
    EXPECT_EQ(answerer_->Texts()[0], QStringLiteral("参数错误"));
    ASSERT_TRUE(WaitUntil([&] { return Visible("StartLoginUI"); }));
    EXPECT_EQ(Find<CEditUI>("userName")->GetText(), QStringLiteral("   "));

    Find<CEditUI>("userName")->SetText(QStringLiteral("teacher"));
    Click("userLogin");
    ASSERT_TRUE(answerer_->WaitForBoxes(2));
    EXPECT_EQ(answerer_->Texts()[1], QStringLiteral("用户名或密码错误"));
    ASSERT_TRUE(WaitUntil([&] { return Visible("StartLoginUI"); }));
    EXPECT_FALSE(Visible("userLoginVerWait"));
    EXPECT_EQ(Find<CEditUI>("userName")->GetText(), QStringLiteral("teacher"));
    EXPECT_EQ(Find<CEditUI>("userPsw")->GetText(), QStringLiteral("wrong"));
    EXPECT_EQ(SignInRequests(), 2u);
    EXPECT_TRUE(delegate_.Posts().empty());

    const std::string logs = bdtest::ReadTree(bdtest::SuiteProgramFolder() + "Log");
    EXPECT_NE(logs.find("UserLogin ERROR! error info:参数错误\n"), std::string::npos);
    EXPECT_NE(logs.find("UserLogin ERROR! error info:用户名或密码错误\n"), std::string::npos);
    EXPECT_EQ(logs.find("wrong"), std::string::npos);  // never the password
}

TEST_F(AccountSignIn, AnOverlongErrorTextIsShownAndLoggedCutTo259Characters) {
    const std::u16string longText(300, u'错');
    service.Queue("/api/login", classroom::Answer::Json(
                                    R"({"result":false,"errorMsg":")" +
                                    QString::fromStdU16String(longText).toStdString() + "\"}"));
    Open();
    ToAccountView();
    Type("userName", "teacher");
    Type("userPsw", "teacher");
    Click("userLogin");
    ASSERT_TRUE(answerer_->WaitForBoxes(1));
    EXPECT_EQ(answerer_->Texts()[0], QString(259, QChar(u'错')));
    const std::string logs = bdtest::ReadTree(bdtest::SuiteProgramFolder() + "Log");
    const std::string cut = QString(259, QChar(u'错')).toStdString();
    EXPECT_NE(logs.find("error info:" + cut + "\n"), std::string::npos);
}

TEST_F(AccountSignIn, AStoredAccountSignsInByEnterWhateverTheEditsHoldUntilTheButtonIsUsed) {
    service.Set("account.teacher1.pwd", "Secret-Pass_2024!");
    service.Set("account.teacher1.uid", "777");
    const std::string path =
        WriteRememberedLogin(std::string(kAccountLine) + "\r\n" + kPasswordLine + "\r\nfree\r\n");
    Open(true, [&](CUserLoginFrame& w) { w.LoadRememberedLogin(Utf8ToWide(path)); });
    EXPECT_TRUE(window_->UsesStoredAccount());
    ToAccountView();
    PressEnter("userPsw");
    ASSERT_TRUE(delegate_.WaitForPost(WM_SHOW_CONTENT));
    ASSERT_EQ(SignInRequests(), 1u);
    EXPECT_EQ(service.Requests("/api/login")[0].Param("name"), "teacher1");
    EXPECT_EQ(service.Requests("/api/login")[0].Param("pwd"), "Secret-Pass_2024!");
    EXPECT_EQ(reinterpret_cast<const PageRecord*>(delegate_.Posts().back().wParam)->listX, 777);

    // The button takes the edits, and from then on Enter does too.
    window_->GetPaintManager().SendNotify(Find("userLogin"), bd::skin::kNotifyClick);
    ASSERT_TRUE(answerer_->WaitForBoxes(1));
    EXPECT_EQ(answerer_->Texts()[0], QStringLiteral("用户名为空！请您重新输入！"));
    EXPECT_FALSE(window_->UsesStoredAccount());
    EXPECT_EQ(SignInRequests(), 1u);
}

TEST_F(AccountSignIn, TheRememberedLoginFileGivesTheStoredAccount) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nullopt: no file at all
        std::string name;
        std::string password;
    } cases[] = {
        {"three lines", std::string(kAccountLine) + "\n" + kPasswordLine + "\n\n", "teacher1",
         "Secret-Pass_2024!"},
        {"one line: the password decrypts from nothing", std::string(kAccountLine), "teacher1", ""},
        {"no file: the launch account stays", std::nullopt, "launch", "launchpw"},
    };
    service.Set("account.teacher1.pwd", "Secret-Pass_2024!");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.ClearRequests();
        const size_t boxes = answerer_->Texts().size();
        const size_t posts = delegate_.Posts().size();
        const std::string path =
            c.file ? WriteRememberedLogin(*c.file) : files_.str() + "missing/KestrelroomInfo.UBI";
        Open(true, [&](CUserLoginFrame& w) {
            w.SetAccount(L"launch", L"launchpw", L"100");
            w.LoadRememberedLogin(Utf8ToWide(path));
        });
        ToAccountView();
        PressEnter("userPsw");
        ASSERT_TRUE(WaitUntil([&] { return SignInRequests() == 1; }));
        EXPECT_EQ(service.Requests("/api/login")[0].Param("name"), c.name);
        EXPECT_EQ(service.Requests("/api/login")[0].Param("pwd"), c.password);
        // The outcome is in (a refusal's box, or the report) before the next window.
        ASSERT_TRUE(WaitUntil(
            [&] { return answerer_->Texts().size() > boxes || delegate_.Posts().size() > posts; }));
        window_.reset();
    }
}

TEST_F(AccountSignIn, TextWithATabKeepsWhatCameBeforeAndMovesOn) {
    Open();
    ToAccountView();
    auto* name = Find<CEditUI>("userName");
    auto* password = Find<CEditUI>("userPsw");
    name->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return name->IsFocused(); }));
    name->LineEdit()->insert(QStringLiteral("teacher\tpasted"));
    EXPECT_EQ(name->GetText(), QStringLiteral("teacher"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("userPsw"));

    password->LineEdit()->insert(QStringLiteral("secret\tmore"));
    EXPECT_EQ(password->GetText(), QStringLiteral("secret"));
    EXPECT_EQ(FocusedControl(), QStringLiteral("userLogin"));
    EXPECT_EQ(SignInRequests(), 0u);
}

}  // namespace
}  // namespace logintest
