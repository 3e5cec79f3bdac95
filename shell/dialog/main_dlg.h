// shell/dialog: the hidden main dialog and what it runs: lifetime, tray and
// Configure.ini, page routing and jobs, lesson activities, class end, the
// sign-in orchestration with the QR worker, its workers, the update prompt
// and keep-awake. It sees its windows only through ILoginFrame and IPageFrame.
//
// The hidden main window of the teacher client. It is never shown: its modal
// run is the program's message loop, and its title "Brightdesk" is the name
// the updater closes the program by. It owns every window of the lesson (one
// per page id), the tray icon and its menu, Configure.ini, the timer that
// keeps the toolbar on top, and the objects that live as long as the program.
//
// Windows, workers and the browser reach it by posting numbered messages; it
// routes page ids into page jobs (page_routing.cpp), opens and closes the
// windows (page_jobs.cpp), starts the lesson's activities
// (lesson_activities.cpp), ends the class (class_end.cpp) and runs the
// sign-in (signin_orchestration.cpp, qr_worker.cpp).
#pragma once

#include <QWidget>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/cookie_visitor_delegate.h"
#include "classlink/teacher_cmd_link.h"
#include "common/local_file_info.h"
#include "common/log_file.h"
#include "common/process_objects.h"
#include "common/server_interface.h"
#include "common/unit_database.h"
#include "common/user_info.h"
#include "platform/app/message_object.h"
#include "platform/app/modal_run.h"
#include "platform/sys/transfer_cancel.h"
#include "shell/controls/page_record.h"
#include "shell/dialog/main_dlg_services.h"
#include "shell/dialog/tray_icon.h"
#include "shell/dialog/worker_threads.h"
#include "shell/login/login_frame.h"
#include "shell/login/user_login_frame_delegate.h"
#include "shell/page_window/float_frame_wnd_delegate.h"
#include "shell/page_window/page_frame.h"

// The dialog's window slots (the login window has its own).
enum class FrameSlot {
    Toolbar,          // 4325
    CourseList,       // 4349
    CoursePage,       // 4377
    ClassCoursePage,  // 4330, the course button's course page
    ClassEnd,         // 4338
    Classroom,        // 4372
    Score,            // 4392
    QrLoginPage,      // 4836
    CodeLoginPage,    // 4837
};
inline constexpr size_t kFrameSlotCount = 9;

// Placement of a page window when it is shown.
struct FrameOptions {
    bool show = true;
    bool maximiseAtStart = true;
    bool dockRight = false;  // else centred
    int pageId = 0;
};

// A page job: the page id and the values of its message.
struct PageJob {
    int listY = 0;  // the course-list lParam
    int pageId = 0;
    int actionCode = 0;
    int listX = 0;  // the course-list wParam
};

// The record that asks the dialog to release a window object.
struct DisposalRecord {
    std::shared_ptr<IPageFrame> window;
    int value = 0;  // negative: nothing to do
};

class CKestrelroomDlg : public bd::app::MessageObject,
                        public CUserinfoManagerDelegate,
                        public CUserLoginFrameDelegate,
                        public CFloatFrameWndDelegate,
                        public CCookieVisitorDelegate {
public:
    using UINT = bd::app::UINT;
    using WPARAM = bd::app::WPARAM;
    using LPARAM = bd::app::LPARAM;
    using LRESULT = bd::app::LRESULT;

    // `companion` owns the secondary page windows (it has no taskbar button);
    // without one no sign-in is offered.
    CKestrelroomDlg(std::wstring launchArgument, QWidget* companion, bool launchArgumentGiven,
                    MainDlgServices services = DefaultMainDlgServices());
    ~CKestrelroomDlg() override;

    // OnInitDialog, then the dialog's modal run until OnCloseDlg ends it.
    int DoModal();
    // True when the sign-in was started. What the login window does not need
    // (the autostart entry, the program's deferred start-up with the browser
    // environment, the tray icon, staying awake, the update check) follows in
    // the event loop once it has been drawn.
    bool OnInitDialog();
    // That deferred part; once.
    void StartBackgroundWork();
    bool IsModalRunning() const { return modal_.IsRunning(); }

    // --- For the login window (CUserLoginFrameDelegate) ---------------------
    void SetLoginResult(std::string text) override;
    // Also the page windows' report; any thread.
    void PostToMain(UINT message, WPARAM wParam, LPARAM lParam) override;
    void StartQRCodeListen(int flag) override;
    void StopQRCodeListen() override;
    // The login window's sign-in threads, on the dialog's workers.
    bool StartWorker(std::function<void()> work) override;

    // --- For the page and toolbar windows (CFloatFrameWndDelegate) ---------
    void SetBtnSatus(int value) override;
    bool OnFrameText(std::string text, int value) override;
    void SetSelectedClients(std::vector<int> ids) override;
    void SendCmdToClients(std::vector<int> ids) override;
    void PostFromZoomWebUI(UINT message, WPARAM wParam, LPARAM lParam);
    void PostFromZoomWnd(UINT message, WPARAM wParam, LPARAM lParam);

    // --- CCookieVisitorDelegate (on a browser thread) -----------------------
    void OnCookiesForDialog(CookieNameValueMap cookies) override;
    void OnCookiesForGlobal(CookieNameValueMap cookies) override;

    // --- Routing and page jobs ---------------------------------------------
    // True when the message was consumed.
    bool PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPageJob(WPARAM jobId);
    void CreateContentWnd(int pageId, int actionCode, int x, int y);
    bool NewFloatFrame(FrameSlot slot, bool& created);
    void ShowFloatFrame(FrameSlot slot, const std::wstring& layout, const std::wstring& title,
                        const FrameOptions& options);
    void CloseClassWindows(bool keepCourseList);
    LRESULT OnWindowClosed(WPARAM wParam, int pageId);
    LRESULT OnDeferredDelete(DisposalRecord* record);
    LRESULT OnRemoveWindow(WPARAM value, DisposalRecord* record);

    // --- Lesson ------------------------------------------------------------
    void OnClassEnd();
    void ConfirmClose();
    // Starts the worker of an activity's page id; false for other ids.
    bool StartActivity(int pageId);

    // --- Sign-in -----------------------------------------------------------
    void ShowLoginOrAutoLogin(bool atStart);
    void ShowLoginWindow(bool useStoredAccount);
    bool DoRunGetQRCodeData(int flag);
    bool QRCodeStatusListen(QRCodeContentInfo content);
    void GetUserInfoByCookies();
    void LoadCourseCookies();

    // --- Tray and close ----------------------------------------------------
    void SetTrayIcon();
    void ShowTrayBalloon(const QString& text, const QString& title, int timeoutMs, int iconFlags);
    LRESULT OnTrayNotify(int iconId, unsigned mouseMessage);
    // The tip := the download's progress text (empty when none runs).
    void RefreshTrayTip();
    void OnTrayCommand(int command);
    void OnTrayUpdate();
    void OnTrayExit();
    void OnTrayAutoStart();
    LRESULT OnCloseDlg();

    // --- State (workers and tests read it) ----------------------------------
    std::shared_ptr<IPageFrame> Frame(FrameSlot slot) const;
    std::shared_ptr<ILoginFrame> LoginFrame() const;
    int currentPageId() const { return currentPageId_; }
    const PageRecord& pageRecord() const { return pageRecord_; }
    bool launchAccountPresent() const { return launchAccountPresent_; }
    const std::wstring& launchUserName() const { return launchUserName_; }
    int autostartValue() const { return autostart_; }
    const std::string& wallpaneAddress() const { return wallpaneIp_; }
    std::string loginResult() const {
        std::lock_guard lock(loginResultMutex_);
        return loginResult_;
    }
    CookieNameValueMap dialogCookies() const;
    std::vector<int> selectedClients() const;
    bool qrWorkerRunning() const { return qrThread_.joinable(); }
    // The last QR worker has come to its end (it may not be joined yet).
    bool qrWorkerEnded() const { return qrEnded_.load(); }
    bool qrStopRequested() const { return qrStop_.Cancelled(); }
    ITrayIcon* tray() const { return tray_.get(); }
    CWorkerThreads& workers() { return workers_; }
    // The hidden window that owns the toolbar, the login window and the boxes.
    QWidget* window() const { return window_.get(); }
    QWidget* companion() const { return companion_; }
    static int SlotPageId(FrameSlot slot);

protected:
    LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void SetFrame(FrameSlot slot, std::shared_ptr<IPageFrame> frame);
    // Closes the slot's window (when it has one) and empties the slot.
    void CloseSlot(FrameSlot slot);
    // Empties the slot; the object is released once its window has gone.
    void DropSlot(FrameSlot slot);
    void CloseLoginWindow();
    // A page that closed the login window and could not be made leaves no
    // window at all: the login window comes back, so the teacher can go on.
    void ShowLoginWhenNoWindow();
    // A new login window object from the services, kept in the login slot;
    // null when the services make none.
    std::shared_ptr<ILoginFrame> NewLoginFrame();
    void OpenSlot(FrameSlot slot, const std::wstring& layout, const std::wstring& title,
                  const FrameOptions& options);
    void BringForward(IPageFrame& frame);
    void KeepToolbarTopmost();
    void ReapClosedWindows();
    std::string ClassroomAddress() const;
    void QRCodeThreadProc(int flag);
    // Waits up to 3 s between polls; false when the stop flag ended the wait.
    bool WaitBetweenPolls();

    MainDlgServices services_;
    std::unique_ptr<QWidget> window_;
    QWidget* companion_ = nullptr;
    bd::app::ModalRun modal_;

    // Owned objects, in their order of construction.
    CSaveDb unitDb_;
    CUserinfoManager userInfo_;
    CTeacherCmdLink cmdLink_;
    UserInfoRecord user_;
    CLogFile log_;

    int currentPageId_ = 4324;
    // Set on the login window's completion thread.
    mutable std::mutex loginResultMutex_;
    std::string loginResult_;
    bool launchArgumentGiven_ = false;
    bool launchAccountPresent_ = false;
    std::wstring launchUserName_;
    std::wstring launchPassword_;
    std::wstring launchFid_;
    int autostart_ = 1;
    bool backgroundStarted_ = false;
    std::string wallpaneIp_;
    PageRecord pageRecord_;
    LocalFileInfo localFile_;

    // Window slots; workers read them, so they are taken under the lock.
    mutable std::mutex slotsMutex_;
    std::array<std::shared_ptr<IPageFrame>, kFrameSlotCount> frames_;
    std::shared_ptr<ILoginFrame> login_;
    // Windows closed by the dialog itself, released once they report their end.
    std::vector<std::shared_ptr<IPageFrame>> closingFrames_;
    std::vector<std::shared_ptr<ILoginFrame>> closingLogins_;
    // The window list of WM_REMOVE_WINDOW (nothing adds to it).
    std::vector<std::shared_ptr<IPageFrame>> windowList_;

    std::map<WPARAM, PageJob> jobs_;
    WPARAM nextJob_ = 1;

    // QR worker. Its stop flag also calls off the request it is waiting on.
    TransferCancel qrStop_;
    std::atomic<bool> qrEnded_{true};
    std::thread qrThread_;
    std::mutex qrWaitMutex_;
    std::condition_variable qrWake_;

    mutable std::mutex cookieMutex_;
    CookieNameValueMap cookieMap_;

    std::vector<int> selectedClients_;  // under clientSelectionLock
    std::atomic<int> sendToSelected_{0};
    std::atomic<int> sendToAll_{0};

    std::unique_ptr<ITrayIcon> tray_;
    QString trayTip_;
    CWorkerThreads workers_;
};
