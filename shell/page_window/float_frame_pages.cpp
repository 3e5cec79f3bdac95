// The page window's page: which page each page id opens, the embedded browser
// below the title bar, full screen, the score page, the return to the course
// list, the course page's functions and the browser client's reports.
#include <QApplication>
#include <QScreen>
#include <QUrl>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/app/ui_thread.h"
#include "platform/skinui/container.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/edit.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "platform/web/browser.h"
#include "shell/hint_box/hint_box.h"
#include "shell/page_window/float_frame_wnd.h"
#include "shell/page_window/page_addresses.h"

using namespace bd::skin;

namespace {

constexpr int kLoginPage = 2;
// The part of a login page below its browser (not scaled).
constexpr int kLoginPageBottom = 78;
constexpr int kTitleBarHeight = 70;

QUrl ToUrl(const std::wstring& url) {
    return QUrl(QString::fromStdWString(url));
}

// The work area of the primary screen (the screen less its panels).
QRect PrimaryWorkArea() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry();
    }
    return PrimaryScreenRect();
}

}  // namespace

void CFloatFrameWnd::MoveToSize(int width, int height) {
    const QRect client = rect();
    MoveFrame(this, QRect(client.left(), client.top(), width, height), true);
}

void CFloatFrameWnd::OpenPageById() {
    const auto settings = CurrentServiceSettings();
    const CourseContextRecord course = CourseContext.Copy();
    switch (pageId_.load()) {
        case static_cast<int>(WM_OPEN_CLASS):
            SetTitle(L"课程");
            MoveToSize(1500, rect().height() + 200);
            CreateBrowser(TeacherCourseUrl(*settings, course), 0);
            break;
        case static_cast<int>(WM_OPEN_COURSE_LIST):
            SetTitle(L"选择课程");
            CreateBrowser(CourseListUrl(*settings), 1);
            MoveToSize(rect().width(), rect().height());
            break;
        case static_cast<int>(WM_OPEN_CLASSROOM):
            SetTitle(L"课堂");
            MoveToSize(1300, 700);
            CreateBrowser(ClassroomUrl(*settings, FirstActivityServer.load() == 1, course,
                                       CurrentUser.Copy().uid),
                          3);
            break;
        case static_cast<int>(WM_SHOW_CONTENT):
            OpenCoursePage();
            break;
        case static_cast<int>(WM_OPEN_SCORE):
            scoreWorker_ = std::thread([this] { PrepareScorePage(); });
            break;
        case static_cast<int>(WM_OPEN_QR_LOGIN):
            OpenLoginPage(true);
            break;
        case static_cast<int>(WM_OPEN_CODE_LOGIN):
            OpenLoginPage(false);
            break;
        default:
            break;
    }
}

void CFloatFrameWnd::OpenLoginPage(bool qrScan) {
    CControlUI* back = Find("userOtherLoginReturn");
    CControlUI* space = Find("userOtherLoginSpaceLayout");
    if (qrScan) {
        if (back == nullptr || space == nullptr) {
            return;
        }
        back->SetBkColor(0xFFFFFFFF);
        space->SetBkColor(0xFFFFFFFF);
        pageId_ = kLoginPage;
    } else {
        pageId_ = kLoginPage;
        if (back == nullptr || space == nullptr) {
            return;
        }
        back->SetBkColor(0xFF1E1F3E);
        space->SetBkColor(0xFF1B1A39);
    }
    const auto settings = CurrentServiceSettings();
    if (qrScan) {
        SetTitle(L"扫码登录");
        // The page lays its code out for the area it is shown in.
        const int top = Scale(kTitleBarHeight, dpi_);
        const int areaWidth = width() - 3;
        const int areaHeight = height() - 1 - top - kLoginPageBottom;
        CreateBrowser(QrScanLoginUrl(*settings, areaWidth, areaHeight), 0);
    } else {
        SetTitle(L"投屏码登录");
        CreateBrowser(CodeLoginUrl(*settings), 0);
    }
}

void CFloatFrameWnd::OpenCoursePage() {
    if (CControlUI* minimise = Find("minbtn")) {
        minimise->SetVisible(true);
        minimise->SetEnabled(true);
    }
    if (!withoutClass_) {
        if (CControlUI* hide = Find("hiddenbtn")) {
            hide->SetVisible(true);
            hide->SetEnabled(true);
        }
    }
    SetTitle(L"课程");
    const std::wstring url = startWithCourseList_ ? CourseListUrl(*CurrentServiceSettings())
                                                  : CourseContext.Copy().courseBeginUrl;
    MoveToSize(rect().width(), rect().height());
    if (DebugLoggingEnabled.load()) {
        log_.InitLogDir();
        log_.WriteLog("课程:url:%s", WideToAnsi(url).c_str());
    }
    CreateBrowser(url, 0);
    if (client_) {
        client_->courseBeginSeen = true;
    }
}

void CFloatFrameWnd::CreateBrowser(const std::wstring& url, int mode) {
    if (!client_) {
        client_ = std::make_shared<CBrowserClient>(mode);
    }
    client_->delegate = this;
    client_->SetPendingAction(pendingAction_);
    pendingAction_ = 0;
    const bd::app::Handle self = GetHWND();
    client_->SetOwnerWindow(
        {this, [self](unsigned id, uintptr_t wParam,
                      intptr_t lParam) { bd::app::PostMessage(self, id, wParam, lParam); }},
        url, zoomLevel_);

    const QSize window = size();
    const int top = Scale(kTitleBarHeight, dpi_);
    int height = window.height() - 1 - top;
    if (pageId_ == kLoginPage) {
        height -= kLoginPageBottom;
    }
    const QRect area(1, top, window.width() - 3, height);
    // The page at the window's DPI, as the window's own controls.
    const double deviceScale = static_cast<double>(dpi_) / kBaseDpi;
    if (bd::web::CreateBrowser(this, area, client_, ToUrl(url), deviceScale) == nullptr) {
        CHintBox box;
        box.Show(nullptr, QStringLiteral("ErrorUI.xml"), QStringLiteral("创建网页失败！"), 0, 0,
                 false, 0);
        return;
    }
    StopLoadingAnimation();
}

void CFloatFrameWnd::StopLoadingAnimation() {
    CControlUI* loading = Find("LoadingWait");
    if (loading == nullptr) {
        return;
    }
    loading->SetVisible(false);
    if (auto* animation = dynamic_cast<CGifAnimUI*>(loading)) {
        animation->StopGif();
    }
}

bool CFloatFrameWnd::LoadUrl(const std::wstring& url) {
    bd::web::Browser* browser = client_ ? client_->GetMainBrowser() : nullptr;
    if (browser == nullptr) {
        return false;
    }
    browser->LoadUrl(ToUrl(url));
    return true;
}

bool CFloatFrameWnd::ReloadPage() {
    bd::web::Browser* browser = client_ ? client_->GetMainBrowser() : nullptr;
    if (browser == nullptr) {
        return false;
    }
    browser->Reload();
    return true;
}

int CFloatFrameWnd::ResizeClientWnd(int topOffset) {
    bd::web::Browser* browser = client_ ? client_->GetMainBrowser() : nullptr;
    if (browser == nullptr || browser->GetIdentifier() != client_->mainBrowserId.load()) {
        return 0;
    }
    const QRect client = rect();
    ViewRect view;
    view.left = client.left();
    view.top = client.top() + Scale(topOffset, dpi_);
    view.right = client.left() + client.width();
    view.bottom = client.top() + client.height();
    if (pageId_ == kLoginPage) {
        view.bottom -= kLoginPageBottom;
    }
    client_->viewRect = view;
    const int width = view.right - view.left;
    const int height = view.bottom - view.top;
    if (width > 0 && height > 0) {
        if (topOffset == 0) {
            browser->MoveTo(QRect(view.left, view.top, width, height));
        } else {
            browser->MoveTo(QRect(view.left + 1, view.top, width - 2, height - 1));
        }
        bd::sys::DebugOutput("move.....\r\n");
    }
    bd::sys::DebugPrintf("ResizeClientWnd |left:%d top:%d width:%d height:%d\r\n", view.left,
                         view.top, width, height);
    browser->update();
    return 0;
}

void CFloatFrameWnd::PrepareScorePage() {
    const auto settings = CurrentServiceSettings();
    const CourseContextRecord course = CourseContext.Copy();
    {
        std::lock_guard lock(pendingMutex_);
        pendingTitle_ = L"评分";
        pendingUrl_ = ScorePageUrl(*settings, course);
    }
    bd::app::PostMessage(GetHWND(), WM_REOPEN_SIZED, 0, 0);
}

void CFloatFrameWnd::OpenPendingPage() {
    StopLoadingAnimation();
    std::wstring title;
    std::wstring url;
    {
        std::lock_guard lock(pendingMutex_);
        title = pendingTitle_;
        url = pendingUrl_;
    }
    SetTitle(title);
    setGeometry(QRect(pos(), QSize(Scale(1200, dpi_), Scale(700, dpi_))));
    CreateBrowser(url, 0);
}

void CFloatFrameWnd::SetFullScreen(bool on) {
    if (pageId_ != static_cast<int>(WM_SHOW_CONTENT) || windowedState_ != on) {
        return;
    }
    windowedState_ = !windowedState_;
    CControlUI* titleBar = Find("TitleBar");
    if (titleBar == nullptr) {
        return;
    }
    auto* border = dynamic_cast<CContainerUI*>(Find("BorderLayout"));
    if (!windowedState_) {
        titleBar->SetVisible(false);
        if (border != nullptr) {
            border->SetInset(QMargins(0, 0, 0, 0));
            border->SetBorderSize(0);
        }
        savedRect_ = rect();
        MoveFrame(this, QRect(QPoint(0, 0), PrimaryScreenRect().size()), true);
        ResizeClientWnd(0);
    } else {
        titleBar->SetVisible(true);
        if (border != nullptr) {
            border->SetInset(QMargins(1, 0, 1, 1));
            border->SetBorderSize(1);
        }
        const QRect area = PrimaryWorkArea();
        const int w = savedRect_.width();
        const int h = savedRect_.height();
        const int x = (area.left() + area.width() - w - area.left()) / 2;
        const int y = (area.top() + area.height() - h - area.top()) / 2;
        MoveFrame(this, QRect(x, y, w, h), true);
        ResizeClientWnd(kTitleBarHeight);
    }
}

void CFloatFrameWnd::BackToCourseList() {
    SetTitle(L"选择课程");
    SetBrowserInterceptMode(1);
    LoadUrl(CourseListUrl(*CurrentServiceSettings()));
    CourseContext.With([](CourseContextRecord& c) { c.ClearClassFields(); });
}

int CFloatFrameWnd::RunPageFunction(const wchar_t* code) {
    auto showFirst = [this] {
        if (IsDestroyed() || isVisible()) {
            return;
        }
        const bool zoomed = IsZoomed();
        ShowWindow(true, true);
        if (zoomed && !isMaximized()) {
            showMaximized();
        }
    };
    // The workers that call these never touch the window themselves.
    if (bd::app::OnUiThread()) {
        showFirst();
    } else {
        QMetaObject::invokeMethod(this, showFirst, Qt::QueuedConnection);
    }
    if (client_) {
        client_->ExecuteScript(code);
    }
    return 1;
}

int CFloatFrameWnd::OpenMore() {
    return RunPageFunction(L"openMore()");
}
int CFloatFrameWnd::PrepareAddAnswer() {
    return RunPageFunction(L"prepareAddAnswer()");
}
int CFloatFrameWnd::ShowPptBox() {
    return RunPageFunction(L"show_pptBox()");
}
int CFloatFrameWnd::AddPickActivity() {
    return RunPageFunction(L"addPickActivity()");
}
int CFloatFrameWnd::AddSignActivityGesture() {
    return RunPageFunction(L"addSignActivityGesture()");
}
int CFloatFrameWnd::PrepareAddDiscuss() {
    return RunPageFunction(L"prepareAddDiscuss()");
}
int CFloatFrameWnd::PrepareAddVote() {
    return RunPageFunction(L"prepareAddVote()");
}

void CFloatFrameWnd::OnBrowserTitleChange(std::wstring title) {
    SetTitle(title);
}

void CFloatFrameWnd::OnBrowserNotify(int message) {
    PostToMain(static_cast<UINT>(message), 0, 0);
}

void CFloatFrameWnd::OnBrowserFullScreen(int on) {
    PostMessage(on == 1 ? WM_FULLSCREEN_ON : WM_FULLSCREEN_OFF, 0, 0);
    auto focus = [this] {
        if (!IsDestroyed()) {
            setFocus();
        }
    };
    if (bd::app::OnUiThread()) {
        focus();
    } else {
        QMetaObject::invokeMethod(this, focus, Qt::QueuedConnection);
    }
}

void CFloatFrameWnd::OnBrowserCloseKey() {
    PostToMain(WM_CONFIRM_CLOSE, 0, 0);
}

void CFloatFrameWnd::OnQuitShareScreen() {
    bd::sys::DebugOutput("收到手机关闭投屏命令！\r\n");
    SwitchToClassEnd();
}

void CFloatFrameWnd::OnShowMainUI(std::wstring courseId, std::wstring classId) {
    bd::sys::DebugOutput("收到进入班级命令！\r\n");
    CourseContext.With([&](CourseContextRecord& c) {
        c.courseid = std::move(courseId);
        c.classid = std::move(classId);
    });
    startWithCourseList_ = false;
    withoutClass_ = false;
    PostToMain(WM_OPEN_TOOLBAR, 0, 0);
}
