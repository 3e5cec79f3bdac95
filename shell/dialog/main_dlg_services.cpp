#include "shell/dialog/main_dlg_services.h"

#include "browser/cookie_transfer.h"
#include "common/autostart.h"
#include "common/update_check.h"
#include "platform/sys/process_list.h"
#include "shell/dialog/keep_awake.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/update_prompt_ui.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/hint_box/hint_box.h"
#include "shell/login/user_login_page.h"
#include "shell/page_window/float_frame_page.h"

namespace {

// The big-screen client of the same service, by its executable's name.
bool BigScreenClientRunning() {
    for (const char* name : {"Wallpane", "Wallpane.exe"}) {
        if (!bd::sys::FindProcesses({name, {}}).empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

MainDlgServices DefaultMainDlgServices() {
    MainDlgServices services;
    services.newPageFrame = [](CKestrelroomDlg& dialog) -> std::shared_ptr<IPageFrame> {
        return std::make_shared<CFloatFramePage>(&dialog);
    };
    services.newLoginFrame = [](CKestrelroomDlg& dialog) -> std::shared_ptr<ILoginFrame> {
        return std::make_shared<CUserLoginPage>(&dialog);
    };
    services.prepareUpdateCheck = [](std::uint64_t owner) -> std::function<int()> {
        // The prompt lives on the UI thread; the check asks it from its worker.
        CUpdateCheck& check = CUpdateCheck::GetInstance();
        check.SetUi(std::make_shared<CUpdatePromptUi>());
        return [&check, owner] { return check.CheckUpdate(owner); };
    };
    services.stopUpdate = [] { CUpdateCheck::GetInstance().Shutdown(); };
    services.updateProgressText = [] {
        return CUpdateCheck::GetInstance().GetDownloadProgressText();
    };
    services.updateReminderOff = [] {
        // A reminder value of 0 or less means the reminder is on.
        return CUpdateCheck::GetInstance().IsUpdateReminderOff();
    };
    services.toggleUpdateReminder = [] { CUpdateCheck::GetInstance().SetUpdateReminderOff(-1); };
    services.forcedUpdate = [] { return CUpdateCheck::GetInstance().IsForcedUpdate() != 0; };
    services.hintBox = [](QWidget* owner, const QString& layout, const QString& text, int kind,
                          int sendMode, bool finishClass, int answerMode) {
        CHintBox box;
        return box.Show(owner, layout, text, kind, sendMode, finishClass, answerMode);
    };
    services.makeTray = [] { return std::make_unique<QtTrayIcon>(); };
    services.bigScreenClientRunning = BigScreenClientRunning;
    services.setAutoStart = [](int mode) { return SetAutoStart(mode); };
    services.keepAwake = KeepSystemAwake;
    services.visitCookies = [](const std::string& url, int kind, CCookieVisitorDelegate* delegate) {
        auto visitor = std::make_shared<CCookieVisitor>(kind);
        visitor->delegate = delegate;
        return VisitUrlCookies(url, true, visitor);
    };
    return services;
}
