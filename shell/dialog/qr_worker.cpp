// The QR worker: fetches the login QR code, hands its image to the login
// window and polls the code's state until a final state or the stop flag.
// At most one runs; a new start stops and joins the old one first.
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/app_messages.h"
#include "common/qr_code_image.h"
#include "common/server_interface.h"
#include "common/service_settings.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "shell/dialog/main_dlg.h"

namespace {

std::string ClientIdText() {
    return std::to_string(static_cast<long long>(CurrentServiceSettings()->clientId));
}

}  // namespace

void CKestrelroomDlg::StartQRCodeListen(int flag) {
    if (!LoginFrame()) {
        return;
    }
    if (qrThread_.joinable()) {
        StopQRCodeListen();
        qrWake_.notify_all();
        qrThread_.join();
    }
    qrStop_.Reset();
    qrEnded_ = false;
    try {
        qrThread_ = std::thread([this, flag] { QRCodeThreadProc(flag); });
    } catch (const std::system_error&) {
        qrEnded_ = true;
        bd::sys::DebugOutput("StartQRCodeListen() | no thread\r\n");
    }
}

void CKestrelroomDlg::StopQRCodeListen() {
    qrStop_.Cancel();
    qrWake_.notify_all();
}

void CKestrelroomDlg::QRCodeThreadProc(int flag) {
    {
        TransferCancelScope scope(qrStop_);
        DoRunGetQRCodeData(flag);
    }
    qrEnded_ = true;
}

bool CKestrelroomDlg::DoRunGetQRCodeData(int flag) {
    (void)flag;
    CServerInterface& server = CServerInterface::GetInstance();
    QRCodeContentInfo content;
    std::wstring error;
    auto fail = [this] {
        if (auto login = LoginFrame()) {
            login->PostMessage(WM_QR_FAILED, 0, 0);
        }
        return false;
    };
    if (!server.GetQRCodeContent(L"联屏客户端登陆确认", ClientIdText(), content, error)) {
        if (qrStop_.Cancelled()) {
            return false;  // stopped: the request was called off, nothing failed
        }
        if (!error.empty()) {
            bd::sys::DebugPrintf("DoRunGetQRCodeData Error : %s \r\n", WideToUtf8(error).c_str());
        }
        return fail();
    }
    QRCodeBitmap bitmap;
    if (!CreateQRCodeByAddress(content.content, bitmap)) {
        return fail();
    }
    auto login = LoginFrame();
    if (!login) {
        return true;
    }
    // The login window takes the record over and frees it.
    auto image = std::make_unique<QRCodeBitmap>(std::move(bitmap));
    if (login->PostMessage(WM_QR_IMAGE_READY, 0, reinterpret_cast<LPARAM>(image.get()))) {
        image.release();
    }
    login.reset();
    QRCodeStatusListen(content);
    return true;
}

bool CKestrelroomDlg::WaitBetweenPolls() {
    std::unique_lock lock(qrWaitMutex_);
    for (int i = 0; i < 30; ++i) {
        if (qrWake_.wait_for(lock, std::chrono::milliseconds(100),
                             [this] { return qrStop_.Cancelled(); })) {
            return false;
        }
    }
    return !qrStop_.Cancelled();
}

bool CKestrelroomDlg::QRCodeStatusListen(QRCodeContentInfo content) {
    CServerInterface& server = CServerInterface::GetInstance();
    std::wstring rememberedName;
    std::wstring headImagePath;
    const std::string clientId = ClientIdText();
    for (;;) {
        if (qrStop_.Cancelled()) {
            return true;
        }
        QRCodeStatusInfo status;
        std::wstring error;
        if (qrStop_.Cancelled()) {
            return true;
        }
        if (!server.GetQRCodeStatus(content.qrId, content.enc, clientId, status, error)) {
            if (qrStop_.Cancelled()) {
                return true;  // called off, not failed
            }
            bd::sys::DebugPrintf("func:[QRCodeStatusListen],err:[%s],二维码状态监听,访问失败\r\n",
                                 WideToUtf8(error).c_str());
            std::unique_lock lock(qrWaitMutex_);
            qrWake_.wait_for(lock, std::chrono::milliseconds(50),
                             [this] { return qrStop_.Cancelled(); });
            continue;
        }
        if (qrStop_.Cancelled()) {
            return true;
        }
        if (status.state == 3 && headImagePath.empty()) {
            if (status.photoUrl.empty()) {
                bd::sys::DebugPrintf("func:[QRCodeStatusListen],qrstatus:[%d],头像下载地址为空\r\n",
                                     3);
            } else {
                const std::string folder = bd::sys::ProgramFolder() + "Temp";
                std::error_code ignored;
                std::filesystem::create_directories(folder, ignored);
                const std::string path = folder + "/head.png";
                if (server.DownloadFile(status.photoUrl, path) == 0) {
                    headImagePath = Utf8ToWide(path);
                } else if (!qrStop_.Cancelled()) {
                    bd::sys::DebugPrintf("func:[QRCodeStatusListen],url:[%s],头像下载失败\r\n",
                                         status.photoUrl.c_str());
                }
                if (qrStop_.Cancelled()) {
                    return true;
                }
            }
        }
        if (rememberedName.empty()) {
            rememberedName = status.fullName;
        } else {
            status.fullName = rememberedName;
        }
        status.headImagePath = headImagePath;
        const bool final =
            status.signedIn || status.state == -1 || status.state == 1 || status.state == 4;
        if (auto login = LoginFrame()) {
            login->GetQRCodeScanCodeStatus(status);
        }
        if (final) {
            return true;
        }
        if (!WaitBetweenPolls()) {
            return true;
        }
    }
}
