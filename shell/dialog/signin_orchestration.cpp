// The sign-in around the login window: which account it is handed, the
// finish of a QR sign-in, and the course cookies taken over from the browser.
#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "shell/dialog/configure_ini.h"
#include "shell/dialog/main_dlg.h"

void CKestrelroomDlg::ShowLoginOrAutoLogin(bool atStart) {
    currentPageId_ = WM_SHOW_LOGIN;
    const int autoLogin = configure::AutoLogin();
    const int thirdScreen = configure::ThirdScreenModeValue();
    ThirdScreenMode = thirdScreen;
    CourseContext.With([thirdScreen](CourseContextRecord& c) { c.thirdScreenMode = thirdScreen; });
    if (autoLogin != 1) {
        ShowLoginWindow(false);
        return;
    }
    if (launchAccountPresent_) {
        ThirdScreenMode = 0;
        configure::WriteText(configure::kConfigInfo, "ThirdScreenMode", "0");
        CourseContext.With([](CourseContextRecord& c) { c.thirdScreenMode = 0; });
    }
    std::shared_ptr<ILoginFrame> login = LoginFrame();
    if (!login) {
        login = NewLoginFrame();
    }
    if (!login) {
        return;
    }
    if (launchAccountPresent_) {
        login->SetAccount(launchUserName_, launchPassword_, launchFid_);
    } else {
        login->LoadRememberedLogin(Utf8ToWide(bd::sys::ProgramFolder() + "KestrelroomInfo.UBI"));
    }
    if (atStart) {
        configure::WriteText(configure::kConfigInfo, "AutoLogin", "1");
        configure::WriteText(configure::kConfigInfo, "Remember", "1");
        ShowLoginWindow(true);
    } else {
        ShowLoginWindow(false);
    }
}

std::shared_ptr<ILoginFrame> CKestrelroomDlg::NewLoginFrame() {
    std::shared_ptr<ILoginFrame> login =
        services_.newLoginFrame ? services_.newLoginFrame(*this) : nullptr;
    if (login) {
        std::lock_guard lock(slotsMutex_);
        login_ = login;
    }
    return login;
}

void CKestrelroomDlg::ShowLoginWindow(bool useStoredAccount) {
    std::shared_ptr<ILoginFrame> login = LoginFrame();
    if (login && login->IsCreated()) {
        if (!login->IsDestroyed()) {
            // One login window at a time: a second request shows the one there is.
            login->SetAutoLogin(useStoredAccount);
            login->ShowFrame(true, true);
            return;
        }
        std::lock_guard lock(slotsMutex_);
        login_.reset();
        login.reset();
    }
    if (!login) {
        login = NewLoginFrame();
    }
    if (!login) {
        return;
    }
    login->SetSkinFile(L"Login.xml");
    login->SetPageId(currentPageId_);
    login->SetAutoLogin(useStoredAccount);
    if (!login->Create(window_.get(), L"登录窗口")) {
        // Without a login window the program keeps its tray icon only.
        std::lock_guard lock(slotsMutex_);
        if (login_ == login) {
            login_.reset();
        }
        return;
    }
    login->SetFocus();
    login->ShowFrame(true, true);
}

void CKestrelroomDlg::GetUserInfoByCookies() {
    PageRecord record;
    record.startWithCourseList = 1;
    Post(WM_SHOW_CONTENT, PageRecordParam(record), 0);
    Post(WM_WINDOW_CLOSED, 0, WM_OPEN_QR_LOGIN);
    bd::sys::DebugOutput("GetUserInfoByCookies success！！！\r\n");
}

void CKestrelroomDlg::LoadCourseCookies() {
    if (!services_.visitCookies) {
        return;
    }
    services_.visitCookies(CurrentServiceSettings()->mainServer + "/course/begin?", 0, this);
}

void CKestrelroomDlg::OnCookiesForDialog(CookieNameValueMap cookies) {
    {
        std::lock_guard lock(cookieMutex_);
        cookieMap_ = cookies;
    }
    auto course = cookies.find("courseId");
    auto classId = cookies.find("classId");
    if (course == cookies.end() || classId == cookies.end()) {
        return;
    }
    const std::wstring courseText = AnsiToWide(course->second);
    const std::wstring classText = AnsiToWide(classId->second);
    CookieMap.Replace(std::move(cookies));
    CourseContext.With([&](CourseContextRecord& c) {
        c.courseid = courseText;
        c.classid = classText;
    });
}

void CKestrelroomDlg::OnCookiesForGlobal(CookieNameValueMap cookies) {
    const CourseContextRecord context = CourseContext.Copy();
    cookies["courseId"] = WideToAnsi(context.courseid);
    cookies["classId"] = WideToAnsi(context.classid);
    CookieMap.Replace(std::move(cookies));
}

CookieNameValueMap CKestrelroomDlg::dialogCookies() const {
    std::lock_guard lock(cookieMutex_);
    return cookieMap_;
}
