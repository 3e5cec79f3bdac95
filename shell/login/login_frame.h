// What the main dialog asks of the login window (see page_frame.h for why it
// is an interface).
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "common/server_interface.h"

class ILoginFrame {
public:
    virtual ~ILoginFrame() = default;

    virtual void SetSkinFile(const std::wstring& file) = 0;
    virtual void SetPageId(int pageId) = 0;
    virtual void SetAutoLogin(bool useStoredAccount) = 0;
    virtual void SetAccount(const std::wstring& userName, const std::wstring& password,
                            const std::wstring& fid) = 0;
    virtual void LoadRememberedLogin(const std::wstring& path) = 0;
    virtual void SetClosedBySignIn(bool value) = 0;

    // Creates the window (visible, overlapped, own taskbar button).
    virtual bool Create(QWidget* owner, const std::wstring& title) = 0;
    virtual void SetFocus() = 0;
    virtual void ShowFrame(bool show, bool takeFocus) = 0;
    virtual bool IsIconic() const = 0;
    virtual void Restore() = 0;
    virtual void Close() = 0;
    virtual bool IsCreated() const = 0;
    virtual bool IsDestroyed() const = 0;

    // Any thread.
    virtual bool PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // One QR status record; called on the QR worker.
    virtual void GetQRCodeScanCodeStatus(QRCodeStatusInfo status) = 0;
};
