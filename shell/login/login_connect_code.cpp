// The connect-code entry: four read-only boxes filled by the digit keys, the
// submission and its sign-in worker, and the reset after a refusal.
#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/server_interface.h"
#include "common/string_utils.h"
#include "platform/skinui/edit.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/private_profile.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/transfer_cancel.h"
#include "shell/controls/page_record.h"
#include "shell/login/login_task_mailbox.h"
#include "shell/login/user_login_frame.h"

using namespace bd::skin;

namespace {

struct ConnectCodeSignIn {
    std::shared_ptr<LoginTaskMailbox> mailbox;
    CUserLoginFrameDelegate* delegate;
    std::wstring code;
    std::string configurationPath;
};

constexpr const char* kUnusableAnswer = "数据解析失败";

void ReportFailure(const ConnectCodeSignIn& job, const std::string& error) {
    job.mailbox->Post(
        [text = AnsiToWide(error)](CUserLoginFrame& window) { window.OnConnectCodeFailed(text); });
}

void InterceptCurUrl(const ConnectCodeSignIn& job) {
    CServerInterface& server = CServerInterface::GetInstance();
    if (server.LoginByConnectCode(job.code) == -1) {
        if (TransferCalledOff()) {
            return;  // the dialog is ending: nobody to tell
        }
        const std::string error = server.GetErrorInfo();
        ReportFailure(job, error.empty() ? kUnusableAnswer : error);
        return;
    }
    const int thirdScreen =
        bd::sys::GetPrivateProfileInt("ConfigInfo", "thirdScreenCkBox", 0, job.configurationPath);
    // 2: course and class known, 1: neither, 0: only one of them.
    const int known = CourseContext.With([thirdScreen](CourseContextRecord& context) {
        const bool course = !context.courseid.empty();
        const bool cls = !context.classid.empty();
        if (course && cls) {
            context.thirdScreenMode = thirdScreen;
            return 2;
        }
        if (!course && !cls) {
            return 1;
        }
        // Refused below: the next code starts from a clean course and class.
        context.courseid.clear();
        context.classid.clear();
        return 0;
    });
    if (known == 2) {
        bd::sys::DebugOutput("InterceptCurUrl() | show main frame!\r\n");
        if (job.delegate != nullptr) {
            job.delegate->PostToMain(WM_SHOW_CONTENT, 0, 0);
        }
    } else if (known == 1) {
        if (job.delegate != nullptr) {
            auto* record = new PageRecord{0, 1, 0, 0};
            job.delegate->PostToMain(WM_SHOW_CONTENT, reinterpret_cast<WPARAM>(record), 0);
        }
    } else {
        // Half a class cannot be opened: the teacher is told and types again.
        bd::sys::DebugOutput("InterceptCurUrl() | course or class missing\r\n");
        ReportFailure(job, kUnusableAnswer);
    }
}

void ConnectCodeThreadProc(ConnectCodeSignIn job) {
    InterceptCurUrl(job);
}

}  // namespace

bool CUserLoginFrame::LookUpCodeBoxes() {
    static const char* const kBoxes[] = {"firstNum", "secondNum", "thirdNum", "forthNum"};
    for (int i = 0; i < 4; ++i) {
        if (codeBoxes_[i] == nullptr) {
            codeBoxes_[i] = dynamic_cast<CEditUI*>(FindControl(QString::fromLatin1(kBoxes[i])));
        }
    }
    for (CEditUI* box : codeBoxes_) {
        if (box == nullptr) {
            return false;
        }
    }
    return true;
}

void CUserLoginFrame::OnCodeKeyUp(unsigned virtualKey) {
    if (!LookUpCodeBoxes()) {
        return;
    }
    int focused = -1;
    for (int i = 0; i < 4; ++i) {
        if (codeBoxes_[i]->IsFocused()) {
            focused = i;
            break;
        }
    }
    if (focused < 0) {
        return;
    }
    CEditUI* box = codeBoxes_[focused];
    if (virtualKey == bd::app::VK_BACK) {
        box->SetText(QString());
        codeBoxes_[focused > 0 ? focused - 1 : 0]->SetFocus();
    } else if (IsDigitKey(virtualKey)) {
        const char16_t digit =
            static_cast<char16_t>(virtualKey < VK_NUMPAD0 ? virtualKey : virtualKey - 48);
        box->SetText(QString(QChar(digit)));
        if (focused < 3) {
            codeBoxes_[focused + 1]->SetFocus();
        } else {
            SubmitConnectCode();
        }
    }
}

void CUserLoginFrame::SubmitConnectCode() {
    if (!LookUpCodeBoxes()) {
        return;
    }
    for (CEditUI* box : codeBoxes_) {
        if (box->GetText().isEmpty()) {
            box->SetFocus();
            return;
        }
    }
    QString code;
    for (CEditUI* box : codeBoxes_) {
        code += box->GetText();
    }
    connectCode_ = code.toStdWString();
    if (shareScreenCodeUI_ == nullptr) {
        shareScreenCodeUI_ = FindControl(QStringLiteral("ShareScreenCodeUI"));
    }
    if (numCodeWait_ == nullptr) {
        numCodeWait_ = FindControl(QStringLiteral("NumCodeWait"));
    }
    if (shareScreenCodeUI_ != nullptr) {
        shareScreenCodeUI_->SetVisible(false);
    }
    if (numCodeWait_ != nullptr) {
        numCodeWait_->SetVisible(true);
    }
    ConnectCodeSignIn job{mailbox_, delegate_, connectCode_, configurationPath_};
    if (delegate_ == nullptr || !delegate_->StartWorker([job] { ConnectCodeThreadProc(job); })) {
        ResetCodeEntry();
    }
}

void CUserLoginFrame::OnConnectCodeFailed(const std::wstring& errorText) {
    ShowLoginHint(QString::fromStdWString(errorText));
    PostMessage(WM_RESET_CODE_ENTRY, 0, 0);
}

void CUserLoginFrame::ResetCodeEntry() {
    if (shareScreenCodeUI_ != nullptr) {
        shareScreenCodeUI_->SetVisible(true);
    }
    if (numCodeWait_ != nullptr) {
        numCodeWait_->SetVisible(false);
    }
    if (shareScreenCodeUI_ == nullptr || !shareScreenCodeUI_->IsVisible() || !LookUpCodeBoxes()) {
        return;
    }
    for (CEditUI* box : codeBoxes_) {
        box->SetText(QString());
    }
    codeBoxes_[0]->SetFocus();
}
