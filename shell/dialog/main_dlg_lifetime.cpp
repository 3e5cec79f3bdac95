// The main dialog's construction, initialisation, close path and end.
#include <QPointer>

#include "common/app_messages.h"
#include "platform/app/after_first_paint.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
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
    // Every worker reports to this dialog: each ends (its request called off)
    // before anything of it goes.
    StopQRCodeListen();
    workers_.CancelAll();
    if (qrThread_.joinable()) {
        qrThread_.join();
    }
    workers_.JoinAll();
    // The link's send workers too: those still blocked on a device are cut.
    CTeacherCmdLink::EndAllWorkers();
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
    // The big-screen check decides whether a login window comes at all.
    if (services_.bigScreenClientRunning && services_.bigScreenClientRunning()) {
        if (services_.hintBox) {
            services_.hintBox(window_.get(), QStringLiteral("ErrorUI.xml"),
                              QString::fromUtf16(kBigScreenRunningText), 0, 0, false, 0);
        }
        Post(bd::app::WM_CLOSE);
        return false;
    }
    autostart_ = configure::AutoStart();
    FirstActivityServer = configure::VersionType() != 0 ? 1 : 0;
    wallpaneIp_ = configure::WallpaneIp();
    bool signInStarted = false;
    if (companion_ != nullptr) {
        if (launchAccountPresent_) {
            configure::WriteText(configure::kConfigInfo, "AutoLogin", "1");
        }
        ShowLoginOrAutoLogin(true);
        signInStarted = true;
    }
    bd::app::AfterFirstPaint(window_.get(), [this] { StartBackgroundWork(); });
    return signInStarted;
}

void CKestrelroomDlg::StartBackgroundWork() {
    if (backgroundStarted_) {
        return;
    }
    backgroundStarted_ = true;
    if (services_.setAutoStart) {
        services_.setAutoStart(autostart_);
    }
    // The browser environment next: a connect code typed at once waits for it.
    if (services_.startDeferred) {
        services_.startDeferred();
    }
    // The tray icon draws its own picture, which the login window need not wait for.
    SetTrayIcon();
    if (services_.keepAwake) {
        services_.keepAwake(true);
    }
    // The check waits on the apps server on a worker, so no answer, however
    // late, holds a window; its boxes come up on top of whatever is open.
    if (services_.prepareUpdateCheck) {
        std::function<int()> check = services_.prepareUpdateCheck(handle());
        QPointer<QWidget> window(window_.get());
        if (check) {
            workers_.Start([this, check = std::move(check), window] {
                if (check() == 1) {
                    QMetaObject::invokeMethod(
                        window,
                        [this] {
                            ShowTrayBalloon(QString::fromUtf16(kDownloadingBalloon),
                                            QString::fromUtf16(kBalloonTitle), 3000, 1);
                        },
                        Qt::QueuedConnection);
                }
            });
        }
    }
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnCloseDlg() {
    // The workers' requests end while the windows close; the end joins them.
    StopQRCodeListen();
    workers_.CancelAll();
    CloseClassWindows(false);
    if (services_.stopUpdate) {
        services_.stopUpdate();
    }
    if (services_.keepAwake) {
        services_.keepAwake(false);
    }
    if (tray_) {
        timers().Kill(kTrayTipTimer);
        tray_->Remove();
    }
    modal_.End(0);
    return 0;
}

bool CKestrelroomDlg::StartWorker(std::function<void()> work) {
    return workers_.Start(std::move(work));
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
