// shell/login: the login window with its account sign-in, options, connect
// code, QR area, mailbox and remembered login, and ILoginFrame.
//
// The login window: a connect-code entry (the first view), an account view
// with name and password edits beside the QR-code area, and a waiting view for
// each sign-in. The main dialog creates it, hands it a stored account or the
// remembered-login file, runs the QR worker and is told of every outcome
// through CUserLoginFrameDelegate.
//
// The sign-ins run on the dialog's workers (StartWorker); they never touch
// the window, but hand their outcome to it as a task through a mailbox and a
// posted message, so a window that has gone meanwhile is never reached.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "common/server_interface.h"
#include "platform/skinui/window_impl_base.h"
#include "shell/login/user_login_frame_delegate.h"

namespace bd::skin {
class CControlUI;
class CEditUI;
}  // namespace bd::skin
struct QRCodeBitmap;
class LoginTaskMailbox;

class CUserLoginFrame : public bd::skin::WindowImplBase {
public:
    using UINT = bd::skin::UINT;
    using WPARAM = bd::skin::WPARAM;
    using LPARAM = bd::skin::LPARAM;
    using LRESULT = bd::skin::LRESULT;

    static constexpr int kPageId = 4324;

    CUserLoginFrame();
    ~CUserLoginFrame() override;

    // --- Window -------------------------------------------------------------
    QString GetWindowClassName() const override;  // "LoginMainWnd"
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage() override;
    void InitWindow() override;
    QString GetSkinFile() override;
    int OnNcHitTest(const QPoint& screenPoint) override;
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    void Notify(bd::skin::TNotifyUI& msg) override;
    LRESULT OnDpiChanged(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // --- Set by the dialog before and after creation --------------------------
    void SetDelegate(CUserLoginFrameDelegate* delegate) { delegate_ = delegate; }
    CUserLoginFrameDelegate* GetDelegate() const { return delegate_; }
    void SetSkinFile(const std::wstring& file);
    void SetPageId(int pageId) { pageId_ = pageId; }
    int GetPageId() const { return pageId_; }
    // The account sign-in takes the stored account instead of the edits; also
    // ticks the two option boxes when the layout has them.
    void SetAutoLogin(bool autoLogin);
    void SetClosedBySignIn(bool closed) { closedBySignIn_ = closed; }
    void ShowFrame(bool show = true, bool takeFocus = true);
    void SetAccount(std::wstring account, std::wstring password, std::wstring unitId);
    // Reads account and password from the remembered-login file; a file that
    // does not open changes nothing.
    void LoadRememberedLogin(std::wstring path);

    // --- QR area (called by the dialog's QR worker) ---------------------------
    // Any thread: the record is copied and handled on the window's thread.
    void GetQRCodeScanCodeStatus(QRCodeStatusInfo status);
    // UI thread. 0 fetching, 1 code shown, 2 scanned, 3 confirmed, 4 failure.
    void SetQRView(int view, const QRCodeStatusInfo* status = nullptr);

    // --- State, for the dialog and for tests ----------------------------------
    bool IsShown() const { return shown_; }
    bool UsesStoredAccount() const { return useStoredAccount_; }
    bool IsClosedBySignIn() const { return closedBySignIn_; }
    int RememberPassword() const { return rememberPassword_; }
    int AutoLogin() const { return autoLogin_; }
    int ThirdScreenSelected() const { return thirdScreenSelected_; }
    const std::wstring& GetUnitId() const { return unitId_; }
    const std::wstring& GetUnitName() const { return unitName_; }
    const std::string& GetConfigurationPath() const { return configurationPath_; }
    // Whether an input method may serve the window (off on the code entry).
    bool IsInputMethodOn() const { return inputMethodOn_; }

    // --- Outcomes the threads hand to the window (window thread) -------------
    void OnAccountLoginFailed(const std::wstring& errorText);
    void OnConnectCodeFailed(const std::wstring& errorText);
    void OnQRStatus(const QRCodeStatusInfo& status);

    // The window's private message: run the tasks the sign-in threads left.
    static constexpr UINT WM_LOGIN_TASKS = bd::app::WM_USER + 3100;

protected:
    // A QR image that arrives after the window has gone is still freed.
    bool event(QEvent* event) override;

private:
    // Window behaviour.
    void HandleSysCommand(WPARAM wParam, LPARAM lParam);
    void AddTitleStrip();
    void LookUpControls();
    void SetInputMethod(bool on);
    void OnLoginOptionClick(bool autoLoginBox);
    void OnUnitSelected(bd::skin::TNotifyUI& msg);
    void OnTabInEdit(bd::skin::TNotifyUI& msg);
    bool OnClickControl(const QString& name);
    bool OnOptionClick(const QString& name);
    // A page of the QR login server, always plain http.
    static std::string QrLoginPage(const char* path);
    static void OpenInExplorer(const std::string& url);
    void ShowLoginHint(const QString& text);
    void RunTasks();

    // Account sign-in.
    void StartAccountLogin();
    void ShowAccountInput();

    // Connect code.
    bool LookUpCodeBoxes();
    void OnCodeKeyUp(unsigned virtualKey);
    void SubmitConnectCode();
    void ResetCodeEntry();

    // QR area.
    void ShowQRImage(const QRCodeBitmap& bitmap);
    void ShowQRFailure();
    void StartQRLogin();
    bd::skin::CControlUI* MakeHeadPicture(const QRCodeStatusInfo& status);

    CUserLoginFrameDelegate* delegate_ = nullptr;
    int pageId_ = kPageId;
    int rememberPassword_ = 0;
    int autoLogin_ = 0;
    int thirdScreenSelected_ = 0;
    int dpi_;
    bool shown_ = false;
    bool useStoredAccount_ = false;
    bool inputMethodOn_ = true;
    std::string loginResult_;
    std::wstring account_;
    std::wstring password_;
    std::wstring unitId_;
    std::wstring unitName_;
    std::wstring connectCode_;
    QString skinFile_;
    std::string configurationPath_;
    bool closedBySignIn_ = false;

    bd::skin::CEditUI* codeBoxes_[4] = {};
    bd::skin::CControlUI* shareScreenCodeUI_ = nullptr;
    bd::skin::CControlUI* numCodeWait_ = nullptr;

    std::shared_ptr<LoginTaskMailbox> mailbox_;
};
