// The account sign-in: the edits (or the stored account) are checked, the
// waiting view shows, and a worker of the dialog signs in. A refusal comes
// back to the window as a task: the hint box, then the account view again.
#include <algorithm>

#include "common/app_messages.h"
#include "common/log_file.h"
#include "common/server_interface.h"
#include "common/service_settings.h"
#include "platform/skinui/edit.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/transfer_cancel.h"
#include "shell/controls/page_record.h"
#include "shell/login/login_task_mailbox.h"
#include "shell/login/remembered_login.h"
#include "shell/login/user_login_frame.h"

using namespace bd::skin;

namespace {

// The longest error text shown and logged, in characters.
constexpr size_t kMaxErrorText = 259;

struct AccountSignIn {
    std::shared_ptr<LoginTaskMailbox> mailbox;
    CUserLoginFrameDelegate* delegate;
    std::wstring account;
    std::wstring password;
};

// True when signed in; a refusal has been handed to the window.
bool UserLogin(const AccountSignIn& job) {
    CServerInterface& server = CServerInterface::GetInstance();
    if (server.LoginByAccount(job.account, job.password) == -1) {
        if (TransferCalledOff()) {
            return false;  // the dialog is ending: nobody to tell
        }
        std::wstring error = AnsiToWide(server.GetErrorInfo());
        error.resize(std::min(error.size(), kMaxErrorText));
        CLogFile log;
        log.InitLogDir();
        log.SetLogFileName(L"LoginErrorInfo.txt");
        log.WriteLog("UserLogin ERROR! error info:%s\n", WideToAnsi(error).c_str());
        job.mailbox->Post([error](CUserLoginFrame& window) { window.OnAccountLoginFailed(error); });
        return false;
    }
    bd::sys::DebugOutput("UserLogin ok\r\n");
    const int uid = server.GetUid();
    if (job.delegate != nullptr) {
        auto* record = new PageRecord{1, 0, uid, 0};
        job.delegate->PostToMain(WM_SHOW_CONTENT, reinterpret_cast<WPARAM>(record), 0);
    }
    return true;
}

void LoginThreadProc(AccountSignIn job) {
    UserLogin(job);
}

}  // namespace

void CUserLoginFrame::StartAccountLogin() {
    if (!useStoredAccount_) {
        auto* userName = dynamic_cast<CEditUI*>(FindControl(QStringLiteral("userName")));
        auto* userPsw = dynamic_cast<CEditUI*>(FindControl(QStringLiteral("userPsw")));
        if (userName == nullptr || userPsw == nullptr) {
            return;
        }
        // Taken as typed: blanks count.
        account_ = userName->GetText().toStdWString();
        password_ = userPsw->GetText().toStdWString();
        if (account_.empty()) {
            ShowLoginHint(QStringLiteral("用户名为空！请您重新输入！"));
            return;
        }
        if (password_.empty()) {
            ShowLoginHint(QStringLiteral("密码为空！请您重新输入！"));
            return;
        }
    }
    CControlUI* accountView = FindControl(QStringLiteral("StartLoginUI"));
    CControlUI* waitView = FindControl(QStringLiteral("userLoginVerWait"));
    if (accountView == nullptr || waitView == nullptr) {
        return;
    }
    accountView->SetVisible(false);
    waitView->SetVisible(true);
    AccountSignIn job{mailbox_, delegate_, account_, password_};
    if (delegate_ == nullptr || !delegate_->StartWorker([job] { LoginThreadProc(job); })) {
        ShowAccountInput();
    }
}

void CUserLoginFrame::OnAccountLoginFailed(const std::wstring& errorText) {
    ShowLoginHint(QString::fromStdWString(errorText));
    if (!IsDestroyed()) {
        ShowAccountInput();
    }
}

void CUserLoginFrame::ShowAccountInput() {
    if (CControlUI* waitView = FindControl(QStringLiteral("userLoginVerWait"))) {
        waitView->SetVisible(false);
    }
    if (CControlUI* accountView = FindControl(QStringLiteral("StartLoginUI"))) {
        accountView->SetVisible(true);
    }
    m_pm.NeedUpdate();
}

void CUserLoginFrame::LoadRememberedLogin(std::wstring path) {
    const auto login = ReadRememberedLogin(WideToUtf8(path), *CurrentServiceSettings());
    if (!login) {
        return;
    }
    account_ = login->account;
    password_ = login->password;
}
