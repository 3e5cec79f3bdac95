// The real login window (CUserLoginFrame) behind the dialog's ILoginFrame.
#pragma once

#include <memory>

#include "shell/login/login_frame.h"
#include "shell/login/user_login_frame.h"

class CUserLoginPage : public ILoginFrame {
public:
    explicit CUserLoginPage(CUserLoginFrameDelegate* delegate);
    ~CUserLoginPage() override;

    void SetSkinFile(const std::wstring& file) override;
    void SetPageId(int pageId) override;
    void SetAutoLogin(bool useStoredAccount) override;
    void SetAccount(const std::wstring& userName, const std::wstring& password,
                    const std::wstring& fid) override;
    void LoadRememberedLogin(const std::wstring& path) override;
    void SetClosedBySignIn(bool value) override;
    bool Create(QWidget* owner, const std::wstring& title) override;
    void SetFocus() override;
    void ShowFrame(bool show, bool takeFocus) override;
    bool IsIconic() const override;
    void Restore() override;
    void Close() override;
    bool IsCreated() const override;
    bool IsDestroyed() const override;
    bool PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) override;
    void GetQRCodeScanCodeStatus(QRCodeStatusInfo status) override;

    CUserLoginFrame* window() const { return window_.get(); }

private:
    struct Deleter {
        void operator()(CUserLoginFrame* window) const;
    };
    std::unique_ptr<CUserLoginFrame, Deleter> window_;
    bd::app::Handle handle_ = 0;
};
