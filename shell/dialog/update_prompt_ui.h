// The update check's user interface in the main program: its boxes through the
// shared message-box host (on the UI thread, a worker waiting for the answer),
// web pages in the desktop's browser, and the close posted to the main dialog.
// Build it on the UI thread; the main dialog hands it to the checker:
//   CUpdateCheck::GetInstance().SetUi(std::make_shared<CUpdatePromptUi>());
// and calls CUpdateCheck::GetInstance().Shutdown() before it closes.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "common/update_ui.h"
#include "platform/sys/message_box_host.h"

class CUpdatePromptUi : public IUpdateUi {
public:
    // `openPage` replaces the desktop's browser (tests); empty: QDesktopServices.
    explicit CUpdatePromptUi(std::function<void(const std::string&)> openPage = {});
    ~CUpdatePromptUi() override;

    bool ShowMessageBox(UpdateOwnerWindow owner, const std::wstring& text,
                        const std::wstring& caption, bool okCancel) override;
    void OpenWebPage(const std::string& url) override;
    void PostClose(UpdateOwnerWindow owner) override;
    void Shutdown() override;

private:
    bd::sys::MessageBoxHost boxes_;
    std::function<void(const std::string&)> openPage_;
    std::unique_ptr<QObject> context_;  // pages open on the UI thread
};
