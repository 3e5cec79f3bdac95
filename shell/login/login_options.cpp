// The login window's option controls (remember and auto-login boxes, the
// third-screen box, the older layouts' view switches), the unit choice and
// the TAB handling of the account edits. The shipped layout declares none of
// the option controls; a layout that does gets this behaviour.
#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/edit.h"
#include "platform/skinui/list_owner.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/private_profile.h"
#include "platform/sys/text_convert.h"
#include "shell/login/user_login_frame.h"

using namespace bd::skin;

namespace {

void SetVisibleByName(CUserLoginFrame& window, const char* name, bool visible) {
    if (CControlUI* control = window.FindControl(QString::fromLatin1(name))) {
        control->SetVisible(visible);
    }
}

}  // namespace

// False when the notification ends here.
bool CUserLoginFrame::OnOptionClick(const QString& name) {
    if (name == u"hiddenbtn") {
        Close();
    } else if (name == u"maxbtn") {
        CControlUI* maxButton = FindControl(QStringLiteral("maxbtn"));
        CControlUI* restoreButton = FindControl(QStringLiteral("restorebtn"));
        if (maxButton != nullptr && restoreButton != nullptr) {
            maxButton->SetVisible(false);
            restoreButton->SetVisible(true);
            SendMessage(bd::app::WM_SYSCOMMAND, bd::app::SC_MAXIMIZE, 0);
        }
        return false;
    } else if (name == u"userNumCodeReturn" || name == u"userQRCodeReturn") {
        SetVisibleByName(*this, "userNormalLoginVerLayout", true);
        SetVisibleByName(*this, "userNumCodeLoginVerLayout", false);
    } else if (name == u"userQRCodeLogin") {
        MultiScreenMode.store(thirdScreenSelected_);
        SetVisibleByName(*this, "userNormalLoginVerLayout", false);
        SetVisibleByName(*this, "userNumCodeLoginVerLayout", false);
    } else if (name == u"userNumCodeLogin") {
        SetVisibleByName(*this, "userNormalLoginVerLayout", false);
        SetVisibleByName(*this, "userNumCodeLoginVerLayout", true);
    } else if (name == u"lostPsw") {
        ShowLoginHint(QStringLiteral("忘记密码了！！！"));
    } else if (name == u"autoLoginCkBox") {
        OnLoginOptionClick(true);
    } else if (name == u"remembPassWord") {
        OnLoginOptionClick(false);
    } else if (name == u"thirdScreenCkBox") {
        // The click arrives before the box changes: its state after the click
        // is the opposite of now.
        if (auto* box = dynamic_cast<COptionUI*>(FindControl(name))) {
            thirdScreenSelected_ = box->IsSelected() ? 0 : 1;
        }
    }
    return true;
}

void CUserLoginFrame::OnLoginOptionClick(bool autoLoginBox) {
    auto* autoBox = dynamic_cast<COptionUI*>(FindControl(QStringLiteral("autoLoginCkBox")));
    auto* rememberBox = dynamic_cast<COptionUI*>(FindControl(QStringLiteral("remembPassWord")));
    if (autoBox == nullptr || rememberBox == nullptr) {
        return;
    }
    // Selected here means the state before the click.
    if (autoLoginBox) {
        if (autoBox->IsSelected()) {
            autoLogin_ = 0;
        } else {
            rememberBox->Selected(true);
            autoLogin_ = 1;
            rememberPassword_ = 1;
        }
    } else {
        if (rememberBox->IsSelected()) {
            autoBox->Selected(false);
            autoLogin_ = 0;
            rememberPassword_ = 0;
        } else {
            rememberPassword_ = 1;
        }
    }
}

void CUserLoginFrame::OnUnitSelected(TNotifyUI& msg) {
    bd::sys::DebugOutput("DUI_MSGTYPE_ITEMSELECT | start...\r\n");
    if (msg.pSender == nullptr) {
        bd::sys::DebugOutput("DUI_MSGTYPE_ITEMSELECT | error...\r\n");
        return;
    }
    QString unitName;
    auto* list = static_cast<IListOwnerUI*>(
        msg.pSender->GetInterface(QString::fromLatin1(kListOwnerInterface)));
    if (list != nullptr) {
        if (CControlUI* item = list->GetCurItem()) {
            unitName = item->GetText();
            unitId_ = item->GetUserData().toStdWString();
        }
    }
    if (CControlUI* label = FindControl(QStringLiteral("fieldName"))) {
        bd::sys::DebugOutput("DUI_MSGTYPE_ITEMSELECT | set text...\r\n");
        unitName_ = unitName.toStdWString();
        label->SetText(unitName);
    }
    msg.pSender->SetVisible(false);
    bd::sys::WritePrivateProfileString("ConfigInfo", "FieldId", WideToUtf8(unitId_),
                                       configurationPath_);
    bd::sys::WritePrivateProfileString("ConfigInfo", "FieldName", unitName.toStdString(),
                                       configurationPath_);
    bd::sys::DebugOutput("DUI_MSGTYPE_ITEMSELECT | end...\r\n");
}

void CUserLoginFrame::OnTabInEdit(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    auto* userName = dynamic_cast<CEditUI*>(FindControl(QStringLiteral("userName")));
    auto* userPsw = dynamic_cast<CEditUI*>(FindControl(QStringLiteral("userPsw")));
    CControlUI* userLogin = FindControl(QStringLiteral("userLogin"));
    const QString name = msg.pSender->GetName();
    const QString text = msg.pSender->GetText();
    if (!text.contains(u'\t') || userName == nullptr || userPsw == nullptr ||
        userLogin == nullptr) {
        return;
    }
    if (name == u"userName" || name == u"userPsw") {
        if (userName->IsFocused()) {
            userName->SetText(userName->GetText().section(u'\t', 0, 0));
            userPsw->SetFocus();
        } else if (userPsw->IsFocused()) {
            userPsw->SetText(userPsw->GetText().section(u'\t', 0, 0));
            userLogin->SetFocus();
        }
        return;
    }
    CControlUI* fieldName = FindControl(QStringLiteral("fieldName"));
    if (fieldName != nullptr && fieldName->IsFocused()) {
        userName->SetFocus();
    }
}
