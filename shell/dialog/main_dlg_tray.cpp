// The tray icon: tip, balloons, the double click that brings a window back,
// and the menu with the update reminder, autostart and (during a forced
// update) exit. The tray tells of no pointer passing over the icon, so a timer
// keeps the tip on the download's progress (what the pointer's arrival would
// show), and a click does the rest of the arrival: it takes a balloon away.
#include "common/app_messages.h"
#include "platform/app/messages.h"
#include "shell/controls/program_icon.h"
#include "shell/dialog/configure_ini.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"

void CKestrelroomDlg::SetTrayIcon() {
    if (!services_.makeTray) {
        return;
    }
    tray_ = services_.makeTray();
    if (!tray_) {
        return;
    }
    const bd::app::Handle self = handle();
    tray_->onMouse = [self](int iconId, unsigned mouseMessage) {
        bd::app::PostMessage(self, WM_TRAY_ICON, static_cast<WPARAM>(iconId),
                             static_cast<LPARAM>(mouseMessage));
    };
    tray_->onCommand = [this](int command) { OnTrayCommand(command); };
    trayTip_ = QString::fromUtf16(kTrayTip).left(kTrayTipMax);
    tray_->Add(ProgramIcon(), trayTip_);
    timers().Set(kTrayTipTimer, kTrayTipMs);
}

void CKestrelroomDlg::RefreshTrayTip() {
    const QString tip =
        QString::fromStdWString(services_.updateProgressText ? services_.updateProgressText() : L"")
            .left(kTrayTipMax);
    if (tray_ && tip != trayTip_) {
        tray_->SetTip(tip);
    }
    trayTip_ = tip;
}

void CKestrelroomDlg::ShowTrayBalloon(const QString& text, const QString& title, int timeoutMs,
                                      int iconFlags) {
    (void)iconFlags;  // information is the only kind shown
    if (tray_) {
        tray_->ShowBalloon(title.left(kTrayBalloonTitleMax), text.left(kTrayBalloonTextMax),
                           timeoutMs);
    }
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnTrayNotify(int iconId, unsigned mouseMessage) {
    if (iconId != kTrayIconId) {
        return 1;
    }
    switch (mouseMessage) {
        case kTrayMouseMove:
            RefreshTrayTip();
            if (tray_) {
                tray_->ShowBalloon(QString(), QString(), 0);
            }
            break;
        case kTrayLeftDoubleClick:
            if (auto login = LoginFrame()) {
                if (login->IsIconic()) {
                    login->Restore();
                }
            } else if (auto window = Frame(FrameSlot::CoursePage) ? Frame(FrameSlot::CoursePage)
                                                                  : Frame(FrameSlot::CourseList)) {
                if (window->IsIconic()) {
                    window->Restore();
                }
            }
            break;
        case kTrayRightButtonUp: {
            std::vector<TrayMenuItem> items;
            const bool reminderOff = services_.updateReminderOff && services_.updateReminderOff();
            items.push_back({kTrayCommandUpdate, QStringLiteral("提示更新"), true, !reminderOff});
            autostart_ = configure::AutoStart();
            items.push_back(
                {kTrayCommandAutoStart, QStringLiteral("开机自启动"), true, autostart_ == 1});
            if (services_.forcedUpdate && services_.forcedUpdate()) {
                items.push_back({kTrayCommandExit, QStringLiteral("退出"), false, false});
            }
            if (tray_) {
                tray_->ShowMenu(items);
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

void CKestrelroomDlg::OnTrayCommand(int command) {
    switch (command) {
        case kTrayCommandUpdate:
            OnTrayUpdate();
            break;
        case kTrayCommandExit:
            OnTrayExit();
            break;
        case kTrayCommandAutoStart:
            OnTrayAutoStart();
            break;
        default:
            break;
    }
}

void CKestrelroomDlg::OnTrayUpdate() {
    if (services_.toggleUpdateReminder) {
        services_.toggleUpdateReminder();
    }
}

void CKestrelroomDlg::OnTrayExit() {
    Post(bd::app::WM_CLOSE);
}

void CKestrelroomDlg::OnTrayAutoStart() {
    const int value = autostart_ != 1 ? 1 : 0;
    if (services_.setAutoStart) {
        services_.setAutoStart(value);
    }
    configure::WriteInt(configure::kSettings, "Auto", value);
    autostart_ = value;
}
