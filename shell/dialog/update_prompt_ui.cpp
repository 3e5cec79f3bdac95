#include "shell/dialog/update_prompt_ui.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/app/message_event.h"

CUpdatePromptUi::CUpdatePromptUi(std::function<void(const std::string&)> openPage)
    : openPage_(std::move(openPage)), context_(std::make_unique<QObject>()) {}

CUpdatePromptUi::~CUpdatePromptUi() = default;

bool CUpdatePromptUi::ShowMessageBox(UpdateOwnerWindow, const std::wstring& text,
                                     const std::wstring& caption, bool okCancel) {
    // The owner is the hidden main dialog: the box is application-modal and on
    // top instead, which is what its system-modal style was for.
    bd::sys::MessageBoxSpec spec;
    spec.caption = QString::fromStdWString(caption);
    spec.text = QString::fromStdWString(text);
    if (okCancel) {
        spec.rejectLabel = QStringLiteral("取消");
    }
    return boxes_.Show(spec);
}

void CUpdatePromptUi::OpenWebPage(const std::string& url) {
    QMetaObject::invokeMethod(
        context_.get(),
        [this, url] {
            if (openPage_) {
                openPage_(url);
            } else {
                QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
            }
        },
        Qt::QueuedConnection);
}

void CUpdatePromptUi::PostClose(UpdateOwnerWindow owner) {
    bd::app::PostMessage(owner, bd::app::WM_CLOSE);
}

void CUpdatePromptUi::Shutdown() {
    boxes_.Shutdown();
}
