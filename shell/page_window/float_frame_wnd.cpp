// The page window itself: creation, controls, messages, hit test, placement
// and closing. Its pages and browser are in float_frame_pages.cpp, the
// toolbar's controls in float_frame_toolbar.cpp.
#include "shell/page_window/float_frame_wnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <cstdlib>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/app/ui_thread.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dialog_builder.h"
#include "platform/skinui/dpi.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "shell/controls/anim_layout.h"
#include "shell/hint_box/hint_box.h"
#include "shell/page_window/page_addresses.h"
#include "skin/skin_assets.h"

using namespace bd::skin;
using bd::app::SC_CLOSE;
using bd::app::SC_MAXIMIZE;
using bd::app::SC_RESTORE;
using bd::app::VK_ESCAPE;
using bd::app::VK_F4;
using bd::app::WM_CLOSE;
using bd::app::WM_DISPLAYCHANGE;
using bd::app::WM_DPICHANGED;
using bd::app::WM_KEYDOWN;
using bd::app::WM_KEYUP;
using bd::app::WM_KILLFOCUS;
using bd::app::WM_NCLBUTTONDBLCLK;
using bd::app::WM_SIZE;
using bd::app::WM_SYSCOMMAND;
using bd::app::WM_SYSKEYDOWN;

namespace {

constexpr int kToolbarPage = static_cast<int>(WM_OPEN_TOOLBAR);
constexpr int kCoursePage = static_cast<int>(WM_SHOW_CONTENT);
constexpr int kCourseListPage = static_cast<int>(WM_OPEN_COURSE_LIST);
constexpr int kClassEndPage = static_cast<int>(WM_CLASS_END);
constexpr int kQrLoginPage = static_cast<int>(WM_OPEN_QR_LOGIN);
constexpr int kCodeLoginPage = static_cast<int>(WM_OPEN_CODE_LOGIN);

// The zoom the browser gets: the whole DPI factor from 2 up, else none.
double ZoomForDpi(int dpi) {
    const int factor = dpi / kBaseDpi;
    return factor > 1 ? static_cast<double>(factor) : 0.0;
}

}  // namespace

CFloatFrameWnd::CFloatFrameWnd() : dpi_(GetMainMonitorDPI()), zoomLevel_(ZoomForDpi(dpi_)) {
    log_.SetLogFileName(L"UILog.txt");
}

CFloatFrameWnd::~CFloatFrameWnd() {
    if (scoreWorker_.joinable()) {
        scoreWorker_.join();
    }
    if (client_) {
        // The browser goes with the window; nothing it says may reach a
        // window that is half gone.
        client_->delegate = nullptr;
        delete client_->GetMainBrowser();
    }
}

void CFloatFrameWnd::SetPageId(int pageId, bool maximiseAtStart) {
    pageId_ = pageId;
    openedPageId_ = pageId;
    maximiseAtStart_ = maximiseAtStart;
}

void CFloatFrameWnd::SetOpenOptions(int pendingAction, int startMode) {
    pendingAction_ = pendingAction;
    startMode_ = startMode;
}

void CFloatFrameWnd::SetWithoutClass(int withoutClass) {
    if (withoutClass != 0) {
        withoutClass_ = true;
    }
}

void CFloatFrameWnd::SetListPosition(int x, int y) {
    listX_ = x;
    listY_ = y;
}

QString CFloatFrameWnd::GetWindowClassName() const {
    return QStringLiteral("KestrelroomMainWnd");
}

QString CFloatFrameWnd::GetSkinFile() {
    return skinFile_;
}

CControlUI* CFloatFrameWnd::Find(const char* name) const {
    return m_pm.FindControl(QString::fromUtf8(name));
}

void CFloatFrameWnd::PostToMain(UINT id, WPARAM wParam, LPARAM lParam) {
    if (delegate != nullptr) {
        delegate->PostToMain(id, wParam, lParam);
    }
}

CControlUI* CFloatFrameWnd::CreateControl(const QString& tagName) {
    if (tagName.compare(QLatin1String("AnimLayout"), Qt::CaseInsensitive) == 0) {
        return new AnimLayout;
    }
    return nullptr;
}

void CFloatFrameWnd::FailOnLayout() {
    QMessageBox::critical(nullptr, QStringLiteral("Duilib"), QStringLiteral("加载资源文件失败"));
    std::exit(1);
}

LRESULT CFloatFrameWnd::OnCreate(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = true;
    // A size the creator gave is in 96-DPI pixels, like the layout's.
    if (testAttribute(Qt::WA_Resized)) {
        resize(Scale(size(), dpi_));
    }
    SetTopmost(pageId_ == kToolbarPage);
    m_pm.AddPreMessageFilter(this);
    InitSkinAssets();

    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile(), this, &m_pm);
    if (root == nullptr) {
        bd::sys::DebugPrintf("CFloatFrameWnd::OnCreate() | %s\r\n",
                             builder.LastError().toUtf8().constData());
        FailOnLayout();
    }
    AttachRoot(root);
    OpenPageById();
    InitWindow();
    return 0;
}

void CFloatFrameWnd::InitWindow() {
    if (pageId_ == kToolbarPage && !InitToolbar()) {
        return;
    }
    m_pm.SetDPI(dpi_);
    CenterWindow();
    if (startMode_ == 1) {
        PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (startMode_ == 2) {
        bd::sys::DebugPrintf("窗口move信息:%p\r\n", static_cast<void*>(this));
        setGeometry(QRect(QPoint(0, 0), PrimaryScreenRect().size()));
    }
    if (maximiseAtStart_) {
        PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
    const UserInfoRecord user = CurrentUser.Copy();
    userButton_ = Find("UserInfoBtn");
    if (userButton_ != nullptr) {
        userButton_->SetText(QString::fromStdWString(user.realName));
    }
    if (CControlUI* head = Find("userHeadImg")) {
        const QString picture = QString::fromStdString(bd::sys::ProgramFolder()) +
                                QStringLiteral("UserHeadPic/%1_55.png").arg(user.uid);
        if (QFileInfo::exists(picture)) {
            head->SetBkImage(picture);
        }
    }
    contentArea_ = Find("contentInfoLayout");
    if (contentArea_ == nullptr) {
        return;
    }
    if (openedPageId_ == kQrLoginPage || openedPageId_ == kCodeLoginPage) {
        if (CControlUI* head = Find("userHeadPicCtrl")) {
            head->SetVisible(false);
        }
    }
}

void CFloatFrameWnd::SetBrowserInterceptMode(int mode) {
    if (client_) {
        client_->SetInterceptMode(mode);
    }
}

void CFloatFrameWnd::ShowFrame(bool show, bool takeFocus) {
    shown_ = show;
    ShowWindow(show, takeFocus);
}

void CFloatFrameWnd::MoveFrame(QWidget* window, const QRect& rect, bool keepStyle) {
    QWidget* target = window != nullptr ? window : this;
    bd::sys::DebugPrintf("窗口move信息:%p\r\n", static_cast<void*>(target));
    if (!keepStyle) {
        MakeWindowTopmost(target, true);
    }
    target->setGeometry(rect);
}

void CFloatFrameWnd::DockRight(QWidget* window, int margin, int top) {
    QWidget* target = window != nullptr ? window : this;
    const QSize screen = PrimaryScreenRect().size();
    const QSize size = target->size();
    const int x = screen.width() - Scale(margin, dpi_) - size.width();
    const int y = top != 0 ? top : (screen.height() - size.height()) / 2;
    MakeWindowTopmost(target, true);
    target->move(x, y);
}

void CFloatFrameWnd::SetTitle(const std::wstring& text) {
    if (!bd::app::OnUiThread()) {
        QMetaObject::invokeMethod(
            this, [this, text] { SetTitle(text); }, Qt::QueuedConnection);
        return;
    }
    CControlUI* label = Find("titleInfo");
    if (label == nullptr) {
        return;
    }
    const std::wstring shown = PageTitleFor(pageId_, text, CurrentServiceSettings()->serviceDomain);
    label->SetText(QString::fromStdWString(shown));
}

bool CFloatFrameWnd::KeepsPressInCaption(const QString& className) const {
    static const char* const kClientClasses[] = {"ButtonUI",   "OptionUI", "SliderUI",  "EditUI",
                                                 "RichEditUI", "ComboUI",  "CheckBoxUI"};
    for (const char* name : kClientClasses) {
        if (className == QLatin1String(name)) {
            return true;
        }
    }
    return false;
}

LRESULT CFloatFrameWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            bd::sys::DebugOutput("WM_SIZE.............\r\n");
            // In full screen the title bar is hidden: the browser keeps the top.
            ResizeClientWnd(windowedState_ ? 70 : 0);
            break;
        case WM_KILLFOCUS:
            if (pageId_ == kToolbarPage) {
                CollapseGroups();
            }
            break;
        case WM_DISPLAYCHANGE:
            PostToMain(WM_DISPLAY_CHANGED, 0, 0);
            break;
        case WM_NCLBUTTONDBLCLK:
            // The course page and the QR-scan page keep their size (the QR
            // page goes by page id 2 once it has opened).
            if (pageId_ == kQrLoginPage || pageId_ == kCoursePage ||
                openedPageId_ == kQrLoginPage) {
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) {
                ConfirmAltF4();
                return 1;
            }
            break;
        case WM_SYSCOMMAND: {
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_CLOSE && pageId_ == kCoursePage) {
                ConfirmCoursePageClose();
                return 1;
            }
            if (command == SC_MAXIMIZE || command == SC_RESTORE) {
                PostToMain(WM_KEEP_TOOLBAR_TOPMOST, 0, 0);
            }
            break;
        }
        case WM_COURSE_LIST_NOTIFY:
            BackToCourseList();
            break;
        default:
            break;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

LRESULT CFloatFrameWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                            bool& bHandled) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wParam == VK_ESCAPE) {
                // Escape never closes a page window.
                bHandled = true;
                return 0;
            }
            break;
        case WM_DPICHANGED:
            OnDpiChanged(msg, wParam, lParam, bHandled);
            break;
        case WM_AFTER_BROSWER_CREATE:
            bd::sys::DebugOutput("WM_AFTER_BROSWER_CREATE.............\r\n");
            ResizeClientWnd(70);
            break;
        case WM_SHOW_HIDDENBTN:
            if (lParam == 0) {
                if (CControlUI* button = Find("hiddenbtn")) {
                    button->SetVisible(true);
                    button->SetEnabled(true);
                }
            }
            break;
        case WM_FULLSCREEN_OFF:
            SetFullScreen(false);
            break;
        case WM_FULLSCREEN_ON:
            SetFullScreen(true);
            break;
        case WM_REOPEN_SIZED:
            OpenPendingPage();
            break;
        default:
            break;
    }
    return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, bHandled);
}

bool CFloatFrameWnd::AskToClose(QWidget* owner) {
    CHintBox box;
    return box.Show(owner, QStringLiteral("WarningUI.xml"), QStringLiteral("确定关闭？"), 2, 2,
                    true, 0) != 4;
}

void CFloatFrameWnd::ConfirmAltF4() {
    QPointer<CFloatFrameWnd> self(this);
    if (!AskToClose(this) || !self) {
        return;
    }
    bd::sys::DebugOutput("Alt + F4 关闭程序，post close message...\r\n");
    PostToMain(WM_CLOSE, 0, 0);
}

void CFloatFrameWnd::ConfirmCoursePageClose() {
    QPointer<CFloatFrameWnd> self(this);
    if (!AskToClose(nullptr)) {
        return;
    }
    // The lesson may have ended meanwhile (the box runs its own loop).
    if (!self || IsDestroyed()) {
        return;
    }
    ShowWindow(false, false);
    if (startWithCourseList_ || withoutClass_) {
        SwitchToClassEnd();
        return;
    }
    if (pageId_ != kCoursePage) {
        return;
    }
    // The course page without a course list to go back to (a connect-code
    // sign-in): the class has ended on the service, and the program closes
    // as the toolbar's close does, rather than running on with no window.
    bd::sys::DebugOutput("关闭程序，post close message...\r\n");
    PostToMain(WM_CLOSE, 0, 0);
}

void CFloatFrameWnd::SwitchToClassEnd() {
    {
        std::lock_guard lock(classEndSwitchLock);
        if (switchGuard_ != 0) {
            return;
        }
        switchGuard_ = 1;
    }
    pageId_ = kClassEndPage;
    if (delegate != nullptr) {
        PostToMain(WM_WINDOW_CLOSED, 1, kCourseListPage);
        PostToMain(WM_CLASS_END, 0, 0);
    }
    std::lock_guard lock(classEndSwitchLock);
    switchGuard_ = 0;
}

void CFloatFrameWnd::OnFinalMessage() {
    const int pageId = pageId_;
    PostToMain(WM_WINDOW_CLOSED, 0, pageId);
    const bool asksForLogin = pageId == kCourseListPage || pageId == kClassEndPage ||
                              (pageId == kCoursePage && withoutClass_);
    if (asksForLogin) {
        const bool noCourse = CourseContext.With([](const CourseContextRecord& c) {
            return c.courseid.empty() && c.classid.empty() && c.ctid.empty();
        });
        if (noCourse && !busy_.load()) {
            PostToMain(WM_SHOW_LOGIN, 0, 0);
        }
    }
    WindowImplBase::OnFinalMessage();
}

void CFloatFrameWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == kNotifyWindowInit && pageId_ == kToolbarPage) {
        CollapseGroups();
    }
    if (msg.sType == kNotifyClick && msg.pSender != nullptr) {
        const QString name = msg.pSender->GetName();
        // The confirmations run their own loop, in which the window may go.
        QPointer<CFloatFrameWnd> self(this);
        if (OnToolbarClick(name) || !self || IsDestroyed()) {
            return;
        }
        if (name == u"hiddenbtn") {
            ConfirmCoursePageClose();
            if (!self || IsDestroyed()) {
                return;
            }
        } else if (name == u"maxbtn" || name == u"restorebtn") {
            CControlUI* maxButton = Find("maxbtn");
            CControlUI* restoreButton = Find("restorebtn");
            if (maxButton != nullptr && restoreButton != nullptr) {
                const bool maximise = name == u"maxbtn";
                maxButton->SetVisible(!maximise);
                restoreButton->SetVisible(maximise);
                SendMessage(WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_RESTORE, 0);
                startMode_ = maximise ? 1 : 0;
                return;
            }
        } else if (name == u"userOtherLoginReturn") {
            PostToMain(WM_WINDOW_CLOSED, 0, kQrLoginPage);
            PostToMain(WM_SHOW_LOGIN, 0, 0);
        }
    }
    WindowImplBase::Notify(msg);
}
