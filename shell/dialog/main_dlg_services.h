// What the main dialog uses from outside itself: the windows it opens, the
// hint box, the tray icon, the update check, the big-screen client check, the
// autostart entry, the browser's cookie visit and the deferred start-up work. The program takes the
// real ones (DefaultMainDlgServices); tests replace single entries.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/dialog/tray_icon.h"
#include "shell/login/login_frame.h"
#include "shell/page_window/page_frame.h"

class CKestrelroomDlg;
class CCookieVisitorDelegate;

struct MainDlgServices {
    // A new, not yet created window object reporting to the dialog; null when
    // none can be made.
    std::function<std::shared_ptr<IPageFrame>(CKestrelroomDlg& dialog)> newPageFrame;
    std::function<std::shared_ptr<ILoginFrame>(CKestrelroomDlg& dialog)> newLoginFrame;

    // The modal hint box (CHintBox::Show's arguments); its answer.
    std::function<int(QWidget* owner, const QString& layout, const QString& text, int hintKind,
                      int sendHintMode, bool finishClassOnAgree, int answerMode)>
        hintBox;

    std::function<std::unique_ptr<ITrayIcon>()> makeTray;

    // The update check: on the UI thread it is set up and gives back its work,
    // which the dialog runs on one of its workers (1 when a package download
    // began); then its progress text, the reminder switch and the forced flag.
    std::function<std::function<int()>(std::uint64_t ownerHandle)> prepareUpdateCheck;
    // The program is closing: the check's download and boxes stop.
    std::function<void()> stopUpdate;
    std::function<std::wstring()> updateProgressText;
    std::function<bool()> updateReminderOff;
    std::function<void()> toggleUpdateReminder;
    std::function<bool()> forcedUpdate;

    // Whether the big-screen client of the same service runs.
    std::function<bool()> bigScreenClientRunning;
    // Writes (1) or removes (0) the autostart entry.
    std::function<bool(int mode)> setAutoStart;
    // Keeps the system and display awake while the program runs (true), or
    // lets them sleep again (false).
    std::function<void(bool)> keepAwake;
    // The program's own start-up work that waits until the login window is on
    // screen (the browser environment, the crash-report upload).
    std::function<void()> startDeferred;
    // Visits the browser's cookies of an address for the delegate (HttpOnly
    // ones included); false when there is no browser to ask.
    std::function<bool(const std::string& url, int kind, CCookieVisitorDelegate* delegate)>
        visitCookies;
};

// The program's own services: real windows, hint box, tray, update check.
MainDlgServices DefaultMainDlgServices();
