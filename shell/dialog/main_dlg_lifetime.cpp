// The main dialog's construction, initialisation, close path and end.
#include "common/app_messages.h"
#include "common/text_convert.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "shell/dialog/configure_ini.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"

CKestrelroomDlg::CKestrelroomDlg(std::wstring launchArgument, QWidget* companion,
                                 bool launchArgumentGiven, MainDlgServices services)
    : services_(std::move(services)),
      window_(std::make_unique<QWidget>()),
      companion_(companion),
      launchArgumentGiven_(launchArgumentGiven) {
    window_->setWindowTitle(QString::fromUtf8(kMainWindowTitle));
    log_.InitLogDir();
    log_.SetLogFileName(L"UILog.txt");
    DebugLoggingEnabled = configure::Debug() != 0;
    bd::sys::SetDebugOutputEnabled(DebugLoggingEnabled);

    const std::string argument = WideToUtf8(launchArgument);
    std::wstring userName;
    std::wstring password;
    std::wstring fid;
    ParseUserInfoJson(argument, userName, password, fid);
    if (DebugLoggingEnabled) {
        log_.WriteLog("CKestrelroomDlg() |parser:%s", MaskLaunchArgument(argument).c_str());
    }
    launchAccountPresent_ =
        launchArgumentGiven_ && !userName.empty() && !password.empty() && !fid.empty();
    if (launchAccountPresent_) {
        launchUserName_ = std::move(userName);
        launchPassword_ = std::move(password);
        launchFid_ = std::move(fid);
    }
    if (DebugLoggingEnabled) {
        log_.WriteLog("CKestrelroomDlg() | beigin\r\n");
    }
    userInfo_.SetDelegate(this);
    currentPageId_ = WM_SHOW_LOGIN;
}

CKestrelroomDlg::~CKestrelroomDlg() {
    StopQRCodeListen();
    qrWake_.notify_all();
    if (qrThread_.joinable()) {
        qrThread_.join();
    }
    workers_.JoinAll();
    if (tray_) {
        tray_->Remove();
    }
    // The windows go before the hidden window that owns some of them.
    std::lock_guard lock(slotsMutex_);
    for (auto& frame : frames_) {
        frame.reset();
    }
    login_.reset();
    closingFrames_.clear();
    closingLogins_.clear();
    windowList_.clear();
}

int CKestrelroomDlg::DoModal() {
    OnInitDialog();
    return modal_.Run();
}

bool CKestrelroomDlg::OnInitDialog() {
    if (services_.keepAwake) {
        services_.keepAwake(true);
    }
    if (services_.bigScreenClientRunning && services_.bigScreenClientRunning()) {
        if (services_.hintBox) {
            services_.hintBox(window_.get(), QStringLiteral("ErrorUI.xml"),
                              QString::fromUtf16(kBigScreenRunningText), 0, 0, false, 0);
        }
        Post(bd::app::WM_CLOSE);
        return false;
    }
    SetTrayIcon();
    if (services_.checkUpdate && services_.checkUpdate(handle()) == 1) {
        ShowTrayBalloon(QString::fromUtf16(kDownloadingBalloon), QString::fromUtf16(kBalloonTitle),
                        3000, 1);
    }
    autostart_ = configure::AutoStart();
    if (services_.setAutoStart) {
        services_.setAutoStart(autostart_);
    }
    FirstActivityServer = configure::VersionType() != 0 ? 1 : 0;
    wallpaneIp_ = configure::WallpaneIp();
    if (companion_ == nullptr) {
        return false;
    }
    if (launchAccountPresent_) {
        configure::WriteText(configure::kConfigInfo, "AutoLogin", "1");
    }
    ShowLoginOrAutoLogin(true);
    return true;
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnCloseDlg() {
    CloseClassWindows(false);
    if (services_.stopUpdate) {
        services_.stopUpdate();
    }
    if (services_.keepAwake) {
        services_.keepAwake(false);
    }
    if (tray_) {
        tray_->Remove();
    }
    modal_.End(0);
    return 0;
}

void CKestrelroomDlg::SetLoginResult(std::string text) {
    std::lock_guard lock(loginResultMutex_);
    loginResult_ = std::move(text);
}

bool CKestrelroomDlg::OnFrameText(std::string text, int value) {
    (void)text;
    (void)value;
    return true;
}
