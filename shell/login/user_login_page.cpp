#include "shell/login/user_login_page.h"

#include "platform/app/message_event.h"
#include "platform/skinui/window_styles.h"
#include "shell/controls/program_icon.h"
#include "shell/controls/window_handoff.h"

void CUserLoginPage::Deleter::operator()(CUserLoginFrame* window) const {
    DeleteWindowOnItsThread(window);
}

CUserLoginPage::CUserLoginPage(CUserLoginFrameDelegate* delegate) : window_(new CUserLoginFrame) {
    window_->SetDelegate(delegate);
    handle_ = window_->GetHWND();
}

CUserLoginPage::~CUserLoginPage() = default;

void CUserLoginPage::SetSkinFile(const std::wstring& file) {
    window_->SetSkinFile(file);
}
void CUserLoginPage::SetPageId(int pageId) {
    window_->SetPageId(pageId);
}
void CUserLoginPage::SetAutoLogin(bool useStoredAccount) {
    window_->SetAutoLogin(useStoredAccount);
}
void CUserLoginPage::SetAccount(const std::wstring& userName, const std::wstring& password,
                                const std::wstring& fid) {
    window_->SetAccount(userName, password, fid);
}
void CUserLoginPage::LoadRememberedLogin(const std::wstring& path) {
    window_->LoadRememberedLogin(path);
}
void CUserLoginPage::SetClosedBySignIn(bool value) {
    window_->SetClosedBySignIn(value);
}
bool CUserLoginPage::Create(QWidget* owner, const std::wstring& title) {
    window_->setWindowIcon(ProgramIcon());
    return window_->Create(owner, QString::fromStdWString(title), kOverlappedWindowStyle,
                           bd::skin::WS_EX_APPWINDOW);
}
void CUserLoginPage::SetFocus() {
    window_->activateWindow();
    // The window takes the keyboard, and the control focused inside it (the
    // first code box) keeps it, so the teacher's first digits land there.
    if (QWidget* inner = window_->focusWidget()) {
        inner->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        window_->setFocus();
    }
}
void CUserLoginPage::ShowFrame(bool show, bool takeFocus) {
    window_->ShowFrame(show, takeFocus);
}
bool CUserLoginPage::IsIconic() const {
    return window_->IsIconic();
}
void CUserLoginPage::Restore() {
    window_->SendMessage(bd::app::WM_SYSCOMMAND, bd::app::SC_RESTORE, 0);
}
void CUserLoginPage::Close() {
    window_->Close();
}
bool CUserLoginPage::IsCreated() const {
    return window_->IsCreated();
}
bool CUserLoginPage::IsDestroyed() const {
    return window_->IsDestroyed();
}
bool CUserLoginPage::PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) {
    return bd::app::PostMessage(handle_, id, wParam, lParam);
}
void CUserLoginPage::GetQRCodeScanCodeStatus(QRCodeStatusInfo status) {
    window_->GetQRCodeScanCodeStatus(std::move(status));
}
