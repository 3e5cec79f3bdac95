#include "shell/main_dlg_services.h"

#include "browser/cookie_transfer.h"
#include "common/autostart.h"
#include "platform/sys/process_list.h"
#include "shell/error_hint_ui.h"
#include "shell/hint_box.h"
#include "shell/keep_awake.h"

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
