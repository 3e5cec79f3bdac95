// The QR area of the account view: its five views, the code image, the
// status records of the dialog's QR worker and the completion of the QR
// sign-in.
#include <QDir>
#include <cerrno>
#include <cstdio>

#include "common/app_messages.h"
#include "common/qr_code_image.h"
#include "platform/skinui/container.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/write_failure.h"
#include "shell/controls/head_icon_ui.h"
#include "shell/login/login_task_mailbox.h"
#include "shell/login/user_login_frame.h"

using namespace bd::skin;

namespace {

struct QRCompletion {
    CUserLoginFrameDelegate* delegate;
    std::string loginResult;
};

void FinishQRLogin(const QRCompletion& job) {
    if (job.delegate != nullptr) {
        job.delegate->SetLoginResult(job.loginResult);
        job.delegate->PostToMain(WM_START_WORKER, 0, 0);
    }
}

void QRLoginThreadProc(QRCompletion job) {
    FinishQRLogin(job);
}

void Show(CControlUI* control, bool visible) {
    if (control != nullptr) {
        control->SetVisible(visible);
    }
}

}  // namespace

void CUserLoginFrame::SetQRView(int view, const QRCodeStatusInfo* status) {
    CControlUI* loading = FindControl(QStringLiteral("QRCodeLoadingLayout"));
    CControlUI* code = FindControl(QStringLiteral("QRCodeLayout"));
    CControlUI* waitUser = FindControl(QStringLiteral("QRCodeWaitUserLayout"));
    CControlUI* failure = FindControl(QStringLiteral("QRCodeFailureLayout"));
    if (loading == nullptr || code == nullptr || waitUser == nullptr || failure == nullptr) {
        bd::sys::DebugOutput("二维码状态切换错误 \r\n");
        return;
    }
    if (view < 0 || view > 4) {
        return;
    }
    auto only = [&](CControlUI* shown) {
        for (CControlUI* v : {loading, code, waitUser, failure}) {
            v->SetVisible(v == shown);
        }
    };
    auto* heads = dynamic_cast<CContainerUI*>(FindControl(QStringLiteral("QRCodeUserHeadLayout")));
    CControlUI* userName = FindControl(QStringLiteral("QRCodeUserName"));
    CControlUI* backLoad = FindControl(QStringLiteral("QRCodeBackLoadBtn"));
    CControlUI* entering = FindControl(QStringLiteral("QRCodeEntering"));
    switch (view) {
        case 0:
            only(loading);
            if (heads != nullptr) {
                heads->RemoveAll();
            }
            if (userName != nullptr) {
                userName->SetText(QString());
            }
            if (delegate_ != nullptr) {
                delegate_->StopQRCodeListen();
                delegate_->StartQRCodeListen(1);
            }
            break;
        case 1:
            only(code);
            break;
        case 2:
            only(waitUser);
            if (status == nullptr) {
                return;
            }
            if (heads != nullptr && heads->GetCount() == 0) {
                heads->Add(MakeHeadPicture(*status));
            }
            if (userName != nullptr && userName->GetText().isEmpty()) {
                userName->SetText(QString::fromStdWString(status->fullName));
            }
            Show(backLoad, true);
            Show(entering, false);
            break;
        case 3:
            only(waitUser);
            if (status != nullptr) {
                if (heads != nullptr) {
                    heads->RemoveAll();
                    heads->Add(MakeHeadPicture(*status));
                }
                if (userName != nullptr) {
                    userName->SetText(QString::fromStdWString(status->fullName));
                }
                Show(backLoad, false);
                Show(entering, true);
            }
            PostMessage(WM_QR_LOGIN, 0, 0);
            break;
        case 4:
            only(failure);
            break;
        default:
            break;
    }
}

CControlUI* CUserLoginFrame::MakeHeadPicture(const QRCodeStatusInfo& status) {
    auto* head = new CHeadIconUI;
    head->SetAttribute(QStringLiteral("defaultbkimage"), QStringLiteral("DefaultHead.png"));
    head->SetHeadImage(QStringLiteral("DefaultHead.png"));
    head->SetFixedWidth(80);
    head->SetFixedHeight(80);
    head->SetAttribute(QStringLiteral("autopencolor"), QStringLiteral("true"));
    if (!status.headImagePath.empty()) {
        head->SetHeadImage(QString::fromStdWString(status.headImagePath));
    }
    return head;
}

void CUserLoginFrame::ShowQRFailure() {
    SetQRView(4);
}

void CUserLoginFrame::ShowQRImage(const QRCodeBitmap& bitmap) {
    CControlUI* code = FindControl(QStringLiteral("QRCodeLayout"));
    if (code == nullptr) {
        return;
    }
    const std::string folder = bd::sys::ProgramFolder() + "Temp";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string path = folder + "/QRCode.bmp";
    const std::vector<uint8_t> bytes = BitmapFileBytes(bitmap);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        bd::sys::TellWriteFailure("ShowQRImage", path, errno);
        return;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        bd::sys::TellWriteFailure("ShowQRImage", path, errno != 0 ? errno : EIO);
        return;
    }
    code->SetBkImage(QString::fromStdString(path));
    SetQRView(1);
}

void CUserLoginFrame::GetQRCodeScanCodeStatus(QRCodeStatusInfo status) {
    bd::sys::DebugPrintf("GetQRCodeScanCodeStatus | bResult : %d, nType : %d",
                         status.signedIn ? 1 : 0, status.state);
    mailbox_->Post(
        [status = std::move(status)](CUserLoginFrame& window) { window.OnQRStatus(status); });
}

void CUserLoginFrame::OnQRStatus(const QRCodeStatusInfo& status) {
    if (status.signedIn) {
        SetQRView(3, &status);
        return;
    }
    switch (status.state) {
        case 1:
        case -1:
            ShowQRFailure();
            break;
        case 3:
            SetQRView(2, &status);
            break;
        case 4:
            PostMessage(WM_QR_RELOAD, 0, 0);
            break;
        default:
            break;
    }
}

void CUserLoginFrame::StartQRLogin() {
    if (delegate_ != nullptr) {
        QRCompletion job{delegate_, loginResult_};
        delegate_->StartWorker([job] { QRLoginThreadProc(job); });
    }
}
