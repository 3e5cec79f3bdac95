// The login window as a window: its close paths and what each reports to the
// dialog, caption and size commands, a DPI change, the two web links, and the
// option controls and unit list that a layout may declare (added here to the
// shipped layout as they would be declared).
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/container.h"
#include "platform/skinui/list_owner.h"
#include "platform/sys/private_profile.h"
#include "tests/shell/login/login_fixture.h"
#include "tests/support/debug_capture.h"

namespace logintest {
namespace {

using bd::skin::CButtonUI;
using bd::skin::CCheckBoxUI;
using bd::skin::CControlUI;
using bd::skin::CLabelUI;

// Catches what the window hands to the system's web browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    std::vector<QString> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url.toString()); }
};

// A list of units: its chosen item is a label with the unit's id as user data.
class UnitList : public bd::skin::CVerticalLayoutUI, public bd::skin::IListOwnerUI {
public:
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String(bd::skin::kListOwnerInterface)) {
            return static_cast<bd::skin::IListOwnerUI*>(this);
        }
        return CVerticalLayoutUI::GetInterface(name);
    }
    CControlUI* GetCurItem() const override { return current; }
    CControlUI* current = nullptr;
};

class LoginWindow : public LoginWindowTest {
protected:
    // A control placed in the transparent band above the panel.
    template <class T>
    T* Add(const char* name, int left, int width = 20) {
        auto* root =
            dynamic_cast<bd::skin::CContainerUI*>(window_->FindControl(QStringLiteral("testName")));
        EXPECT_NE(root, nullptr);
        auto* control = new T;
        control->SetName(QString::fromLatin1(name));
        control->SetFloat(true);
        control->SetFloatPos(QRect(QPoint(left, 5), QPoint(left + width, 25)));
        root->Add(control);
        return control;
    }
    void Notify(CControlUI* sender, const QString& type) {
        window_->GetPaintManager().SendNotify(sender, type);
    }
};

TEST_F(LoginWindow, EveryWayOfClosingTellsTheDialog) {
    struct Case {
        const char* what;
        std::function<void()> close;
        bool destroyed;
        std::vector<UINT> posted;
        LPARAM lastLParam;
    } cases[] = {
        {"the close button asks the dialog to end the program",
         [this] { Click("CloseBtn"); },
         false,
         {bd::app::WM_CLOSE},
         0},
        {"a close from the window system ends the program",
         [this] { window_->close(); },
         true,
         {bd::app::WM_CLOSE},
         0},
        {"the hidden button closes the window",
         [this] { Notify(Add<CButtonUI>("hiddenbtn", 10), bd::skin::kNotifyClick); },
         true,
         {bd::app::WM_CLOSE},
         0},
        {"closed after a sign-in: only the window goes",
         [this] {
             window_->SetClosedBySignIn(true);
             window_->Close();
         },
         true,
         {WM_WINDOW_CLOSED},
         CUserLoginFrame::kPageId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingLoginDelegate delegate;
        Open();
        window_->SetDelegate(&delegate);
        c.close();
        if (c.destroyed) {
            ASSERT_TRUE(WaitUntil([&] { return window_->IsDestroyed(); }));
            EXPECT_EQ(delegate.Calls(), (std::vector<std::string>{"stop"}));
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(window_->IsDestroyed());
        }
        EXPECT_EQ(delegate.PostedIds(), c.posted);
        EXPECT_EQ(delegate.Posts().back().lParam, c.lastLParam);
        window_.reset();
    }
}

TEST_F(LoginWindow, TheCaptionDoesNotMaximiseButTheWindowsMessagesDo) {
    Open();
    CControlUI* title = nullptr;
    // Controls have no meta-object of their own: look at every widget.
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        auto* label = dynamic_cast<CLabelUI*>(w);
        if (label != nullptr && label->GetText() == QStringLiteral("塔维联屏客户端")) {
            title = label;
        }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(window_->OnNcHitTest(title->mapToGlobal(title->rect().center())),
              bd::skin::HTCAPTION);
    QTest::mouseDClick(title, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_->IsZoomed());

    window_->SendMessage(WM_MAXIMIZE_WINDOW);
    EXPECT_TRUE(WaitUntil([&] { return window_->IsZoomed(); }));
    window_->SendMessage(WM_RESTORE_WINDOW);
    EXPECT_TRUE(WaitUntil([&] { return !window_->IsZoomed(); }));
    const QRect before = window_->geometry();
    window_->SendMessage(bd::app::WM_SYSCOMMAND, bd::app::SC_SIZE, 0);
    EXPECT_EQ(window_->geometry(), before);
}

TEST_F(LoginWindow, ADpiChangeRescalesToTheSuggestedRectangle) {
    Open();
    QRect suggested(100, 50, 754 * 144 / 96, 514 * 144 / 96);
    window_->SendMessage(bd::app::WM_DPICHANGED, bd::app::MakeWParam(144, 144),
                         reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window_->GetPaintManager().GetDPI(), 144);
    EXPECT_EQ(window_->geometry(), suggested);
}

TEST_F(LoginWindow, TheLinksOpenThePagesOfTheQRLoginServerInTheBrowser) {
    settings.qrLoginServer = "https://qr.example.test:8443";
    Apply();
    UrlCatcher catcher;
    Open();
    Click("BackToLoginUIBtn");
    Click("RegisterBtn");
    Click("UserForgetPwd");
    EXPECT_EQ(catcher.urls,
              (std::vector<QString>{QStringLiteral("http://qr.example.test:8443/register3"),
                                    QStringLiteral("http://qr.example.test:8443/pwd/getpwd")}));
}

TEST_F(LoginWindow, TheOptionBoxesKeepRememberAndAutoLoginConsistent) {
    struct Step {
        const char* click;  // "auto" or "remember"
        int autoLogin, remember;
        bool autoSelected, rememberSelected;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"auto-login ticks remember too",
         {{"auto", 1, 1, true, true}, {"auto", 0, 1, false, true}}},
        {"unticking remember unticks auto-login",
         {{"auto", 1, 1, true, true}, {"remember", 0, 0, false, false}}},
        {"remember alone", {{"remember", 0, 1, false, true}, {"remember", 0, 0, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        auto* autoBox = Add<CCheckBoxUI>("autoLoginCkBox", 10);
        auto* rememberBox = Add<CCheckBoxUI>("remembPassWord", 40);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.click);
            Click(std::string(s.click) == "auto" ? "autoLoginCkBox" : "remembPassWord");
            EXPECT_EQ(window_->AutoLogin(), s.autoLogin);
            EXPECT_EQ(window_->RememberPassword(), s.remember);
            EXPECT_EQ(autoBox->IsSelected(), s.autoSelected);
            EXPECT_EQ(rememberBox->IsSelected(), s.rememberSelected);
        }
        window_.reset();
    }

    // The stored account ticks both when the layout has them.
    Open();
    auto* autoBox = Add<CCheckBoxUI>("autoLoginCkBox", 10);
    auto* rememberBox = Add<CCheckBoxUI>("remembPassWord", 40);
    window_->SetAutoLogin(true);
    EXPECT_TRUE(autoBox->IsSelected());
    EXPECT_TRUE(rememberBox->IsSelected());
}

TEST_F(LoginWindow, TheThirdScreenBoxAndTheOlderViewSwitches) {
    Open();
    Add<CCheckBoxUI>("thirdScreenCkBox", 10);
    auto* normal = Add<bd::skin::CVerticalLayoutUI>("userNormalLoginVerLayout", 40);
    auto* numCode = Add<bd::skin::CVerticalLayoutUI>("userNumCodeLoginVerLayout", 70);
    auto* qrLogin = Add<CButtonUI>("userQRCodeLogin", 100);
    auto* numLogin = Add<CButtonUI>("userNumCodeLogin", 130);
    auto* numReturn = Add<CButtonUI>("userNumCodeReturn", 160);

    Click("thirdScreenCkBox");
    EXPECT_EQ(window_->ThirdScreenSelected(), 1);
    MultiScreenMode = 0;
    Notify(qrLogin, bd::skin::kNotifyClick);
    EXPECT_EQ(MultiScreenMode.load(), 1);
    EXPECT_FALSE(normal->IsVisible());
    EXPECT_FALSE(numCode->IsVisible());
    Notify(numLogin, bd::skin::kNotifyClick);
    EXPECT_FALSE(normal->IsVisible());
    EXPECT_TRUE(numCode->IsVisible());
    Notify(numReturn, bd::skin::kNotifyClick);
    EXPECT_TRUE(normal->IsVisible());
    EXPECT_FALSE(numCode->IsVisible());
    Click("thirdScreenCkBox");
    EXPECT_EQ(window_->ThirdScreenSelected(), 0);
    MultiScreenMode = 0;

    Notify(Add<CButtonUI>("lostPsw", 190), bd::skin::kNotifyClick);
    ASSERT_TRUE(answerer_->WaitForBoxes(1));
    EXPECT_EQ(answerer_->Texts()[0], QStringLiteral("忘记密码了！！！"));

    auto* maxButton = Add<CButtonUI>("maxbtn", 220);
    auto* restoreButton = Add<CButtonUI>("restorebtn", 250);
    restoreButton->SetVisible(false);
    Notify(maxButton, bd::skin::kNotifyClick);
    EXPECT_FALSE(maxButton->IsVisible());
    EXPECT_TRUE(restoreButton->IsVisible());
    EXPECT_TRUE(WaitUntil([&] { return window_->IsZoomed(); }));
}

TEST_F(LoginWindow, AChosenUnitIsShownHiddenAndKeptInTheConfiguration) {
    bdtest::DebugCapture debug;
    Open();
    auto* label = Add<CLabelUI>("fieldName", 10, 120);
    auto* list = Add<UnitList>("unitList", 140, 100);
    auto* item = new CLabelUI;
    item->SetText(QStringLiteral("第一中学"));
    item->SetUserData(QStringLiteral("42"));
    list->Add(item);
    list->current = item;

    Notify(list, bd::skin::kNotifyItemSelect);
    EXPECT_EQ(label->GetText(), QStringLiteral("第一中学"));
    EXPECT_EQ(window_->GetUnitName(), L"第一中学");
    EXPECT_EQ(window_->GetUnitId(), L"42");
    EXPECT_FALSE(list->IsVisible());
    const std::string ini = window_->GetConfigurationPath();
    EXPECT_EQ(bd::sys::GetPrivateProfileString("ConfigInfo", "FieldId", "", ini), "42");
    EXPECT_EQ(bd::sys::GetPrivateProfileString("ConfigInfo", "FieldName", "", ini), "第一中学");
    EXPECT_NE(debug.text().find("DUI_MSGTYPE_ITEMSELECT | end...\r\n"), std::string::npos);

    // Without a sender nothing changes.
    Notify(nullptr, bd::skin::kNotifyItemSelect);
    EXPECT_NE(debug.text().find("DUI_MSGTYPE_ITEMSELECT | error...\r\n"), std::string::npos);
    EXPECT_EQ(bd::sys::GetPrivateProfileString("ConfigInfo", "FieldId", "", ini), "42");
    bd::sys::DeletePrivateProfileSection("ConfigInfo", ini);
}

TEST_F(LoginWindow, ATabFromAnotherControlWhileTheUnitHasTheFocusGoesToTheName) {
    Open();
    Click("BackToLoginUIBtn");
    auto* field = Add<CButtonUI>("fieldName", 10, 120);
    auto* other = Add<CLabelUI>("other", 140, 100);
    field->setFocusPolicy(Qt::StrongFocus);
    field->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return field->IsFocused(); }));
    other->SetText(QStringLiteral("a\tb"));
    Notify(other, bd::skin::kNotifyTextChanged);
    EXPECT_EQ(FocusedControl(), QStringLiteral("userName"));
}

}  // namespace
}  // namespace logintest

#include "login_window_test.moc"
