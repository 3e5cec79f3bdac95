// shell/page_window: the page windows, their pages and browser, the toolbar,
// the page addresses and IPageFrame, through which the dialog drives them.
//
// The skin window of every visible page of a lesson (course list, course
// page, classroom activities, score page, the QR-scan and projection-code
// login pages) and of the floating toolbar. The main dialog creates one per
// open page id, gives it a layout, a page id and a few options before Create,
// and hears from it only through CFloatFrameWndDelegate::PostToMain.
//
// During Create the window builds its layout, opens the page of its page id
// in an embedded browser below its 70-pixel title bar (scaled by DPI) and
// initialises its controls. The creator then places and shows it. After its
// final message the window reports WM_WINDOW_CLOSED with its page id; the
// creator deletes the object afterwards.
//
// Everything runs on the UI thread, except the page-function calls (any
// thread) and the CBrowserClientDelegate slots (the browser's thread).
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "browser/browser_client.h"
#include "common/log_file.h"
#include "platform/skinui/window_impl_base.h"
#include "shell/page_window/float_frame_wnd_delegate.h"

class AnimLayout;

class CFloatFrameWnd : public bd::skin::WindowImplBase, public CBrowserClientDelegate {
public:
    using UINT = bd::app::UINT;
    using WPARAM = bd::app::WPARAM;
    using LPARAM = bd::app::LPARAM;
    using LRESULT = bd::app::LRESULT;

    CFloatFrameWnd();
    ~CFloatFrameWnd() override;

    // Set by the main dialog right after construction; not owned.
    CFloatFrameWndDelegate* delegate = nullptr;

    // Options, applied before Create.
    void SetSkinFile(const QString& file) { skinFile_ = file; }
    void SetPageId(int pageId, bool maximiseAtStart);
    void SetOpenOptions(int pendingAction, int startMode);
    void SetStartWithCourseList(bool on) { startWithCourseList_ = on; }
    // Sets the flag for a non-zero value; never clears it.
    void SetWithoutClass(int withoutClass);
    void SetActiveId(int activityId) { activityId_ = activityId; }
    void SetListPosition(int x, int y);

    // Set (by the main dialog) before it closes a course list on its own, so
    // that the window's end does not bring back the login window.
    void SetBusyFlag(bool busy) { busy_.store(busy); }
    bool BusyFlag() const { return busy_.load(); }

    void SetBrowserInterceptMode(int mode);
    void ShowFrame(bool show, bool takeFocus);
    // Moves `window` (this window when null). Unless keepStyle, the window is
    // made topmost first.
    void MoveFrame(QWidget* window, const QRect& rect, bool keepStyle);
    // Puts `window` (this window when null) at the right edge of the screen,
    // `margin` (scaled) from it, at `top`, or vertically centred when top is 0.
    void DockRight(QWidget* window, int margin, int top);
    void SetTitle(const std::wstring& text);
    // The course page turns into the class-end page: reports its end and the
    // class end to the main dialog, once, however many callers race for it.
    void SwitchToClassEnd();

    // The page and its browser.
    bool LoadUrl(const std::wstring& url);
    bool ReloadPage();
    int ResizeClientWnd(int topOffset);

    // Page functions of the course page; any thread. Always 1.
    int OpenMore();
    int PrepareAddAnswer();
    int ShowPptBox();
    int AddPickActivity();
    int AddSignActivityGesture();
    int PrepareAddDiscuss();
    int PrepareAddVote();

    // Toolbar: folds away every open group of activity buttons.
    void CollapseGroups();

    // State the main dialog and the tests read.
    int PageId() const { return pageId_.load(); }
    int StartMode() const { return startMode_; }
    int ActivityId() const { return activityId_; }
    int ListX() const { return listX_; }
    int ListY() const { return listY_; }
    bool IsShown() const { return shown_; }
    bool IsWindowed() const { return windowedState_; }
    bool StartWithCourseList() const { return startWithCourseList_.load(); }
    bool WithoutClass() const { return withoutClass_.load(); }
    int Dpi() const { return dpi_; }
    double ZoomLevel() const { return zoomLevel_; }
    CBrowserClient* BrowserClient() const { return client_.get(); }
    const QRect& SavedRect() const { return savedRect_; }

    // bd::skin::WindowImplBase
    QString GetWindowClassName() const override;
    QString GetSkinFile() override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage() override;
    void InitWindow() override;
    bool KeepsPressInCaption(const QString& className) const override;
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    void Notify(bd::skin::TNotifyUI& msg) override;
    bd::skin::CControlUI* CreateControl(const QString& tagName) override;

    // CBrowserClientDelegate
    void OnBrowserTitleChange(std::wstring title) override;
    void OnBrowserNotify(int message) override;
    void OnBrowserFullScreen(int on) override;
    void OnBrowserCloseKey() override;
    void OnQuitShareScreen() override;
    void OnShowMainUI(std::wstring courseId, std::wstring classId) override;

    // What a layout that cannot be built does: a message box, then the end of
    // the process with exit code 1.
    [[noreturn]] static void FailOnLayout();

private:
    void PostToMain(UINT id, WPARAM wParam = 0, LPARAM lParam = 0);
    bd::skin::CControlUI* Find(const char* name) const;

    // Close confirmations: Alt+F4 (asks the program to close) and the course
    // page's own close (hides the window).
    void ConfirmAltF4();
    void ConfirmCoursePageClose();
    // The "确定关闭？" warning, whose agreement also ends the class; false when
    // refused.
    static bool AskToClose(QWidget* owner);

    // Pages.
    void OpenPageById();
    void OpenCoursePage();
    void OpenLoginPage(bool qrScan);
    void MoveToSize(int width, int height);
    void CreateBrowser(const std::wstring& url, int mode);
    void PrepareScorePage();
    void OpenPendingPage();
    // The loading animation under the page, hidden and stopped: once the
    // browser covers it, nobody sees it.
    void StopLoadingAnimation();
    void SetFullScreen(bool on);
    void BackToCourseList();
    int RunPageFunction(const wchar_t* code);

    // Toolbar.
    bool InitToolbar();
    bool OnToolbarClick(const QString& name);
    void ToggleGroup(bd::skin::CControlUI* group);
    void FoldBar();
    void ConfirmToolbarClose();
    void ConfirmShutDownClients();
    void PostAction(UINT id);

    QString skinFile_;
    std::atomic<bool> busy_{false};
    bool maximiseAtStart_ = false;
    bool windowedState_ = true;
    bool shown_ = false;
    std::atomic<int> pageId_{4325};
    // The page id the window was opened for (the login pages change theirs).
    int openedPageId_ = 4325;
    int activityId_ = 0;
    int listX_ = 0;
    int listY_ = 0;
    int switchGuard_ = 0;
    int dpi_;
    int startMode_ = 0;
    double zoomLevel_;
    std::mutex pendingMutex_;
    std::wstring pendingTitle_;
    std::wstring pendingUrl_;
    std::shared_ptr<CBrowserClient> client_;
    bd::skin::CControlUI* contentArea_ = nullptr;
    int pendingAction_ = 0;
    std::atomic<bool> withoutClass_{false};
    std::atomic<bool> startWithCourseList_{false};
    bd::skin::CControlUI* userButton_ = nullptr;
    CLogFile log_;
    std::thread scoreWorker_;

    // Toolbar groups.
    bd::skin::CControlUI* mainLayout_ = nullptr;
    bd::skin::CControlUI* interactLayout_ = nullptr;
    bd::skin::CControlUI* studentLayout_ = nullptr;
    bd::skin::CControlUI* resourceLayout_ = nullptr;
    bd::skin::CControlUI* pptLayout_ = nullptr;
    bd::skin::CControlUI* coursewareLayout_ = nullptr;
    bd::skin::CControlUI* moreLayout_ = nullptr;

    QRect savedRect_;
};
