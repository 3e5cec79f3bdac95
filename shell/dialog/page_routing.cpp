// The dialog's message routing: page ids become page jobs, the lesson's
// requests are handled before dispatch, and the rest goes to the message map.
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <array>

#include "common/app_messages.h"
#include "platform/app/messages.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"

namespace {

// The page ids that become page jobs.
constexpr std::array<unsigned, 19> kPageJobIds = {
    WM_OPEN_TOOLBAR,      WM_OPEN_SKYCLOUD,    WM_OPEN_CLASS,    WM_OPEN_QUESTION,
    WM_OPEN_TEST,         WM_ACTION_VOTE,      WM_ACTION_ANSWER, WM_ACTION_SIGN,
    WM_OPEN_QUICK_ANSWER, WM_OPEN_COURSE_LIST, WM_ACTION_PICK,   WM_OPEN_CLASSROOM,
    WM_SHOW_CONTENT,      WM_OPEN_SCORE,       WM_ACTION_PPT,    WM_ACTION_MORE,
    WM_OPEN_QR_LOGIN,     WM_OPEN_CODE_LOGIN,  WM_ACTION_DISCUSS};

bool IsPageJobId(unsigned id) {
    return std::find(kPageJobIds.begin(), kPageJobIds.end(), id) != kPageJobIds.end();
}

}  // namespace

// Key events never pass here: each window takes its own keys, no window
// reacts to Escape, and the login window hears the keys typed into its boxes.
bool CKestrelroomDlg::PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace bd::app;
    if (IsPageJobId(message)) {
        PageJob job;
        job.pageId = static_cast<int>(message);
        currentPageId_ = job.pageId;
        if (message == WM_OPEN_COURSE_LIST) {
            job.listY = static_cast<int>(lParam);
            job.listX = static_cast<int>(wParam);
        }
        if (message == WM_SHOW_CONTENT || message == WM_OPEN_TOOLBAR) {
            if (wParam != 0) {
                pageRecord_ = *TakePageRecord(wParam);
            }
            job.actionCode = static_cast<int>(lParam);
        }
        const WPARAM id = nextJob_++;
        jobs_.emplace(id, job);
        Post(WM_PAGE_JOB, id, 0);
        return true;
    }
    switch (message) {
        case WM_SHOW_LOGIN:
            ShowLoginOrAutoLogin(false);
            break;
        case WM_CLASS_END:
            OnClassEnd();
            break;
        case WM_CONFIRM_CLOSE:
            ConfirmClose();
            KeepToolbarTopmost();
            break;
        case WM_KEEP_TOOLBAR_TOPMOST:
            KeepToolbarTopmost();
            break;
        case WM_START_WORKER:
            workers_.Start([this] { GetUserInfoByCookies(); });
            break;
        case WM_LOAD_COOKIES:
            LoadCourseCookies();
            break;
        case WM_REFRESH_TITLE:
            if (auto classroom = Frame(FrameSlot::Classroom)) {
                classroom->ReloadPage();
            } else if (auto list = Frame(FrameSlot::CourseList)) {
                list->ReloadPage();
            }
            break;
        default:
            break;
    }
    return false;
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::HandleMessage(UINT id, WPARAM wParam, LPARAM lParam,
                                                        bool& handled) {
    using namespace bd::app;
    handled = true;
    if (PreTranslateMessage(id, wParam, lParam)) {
        return 0;
    }
    switch (id) {
        case WM_CLOSE:
            return OnCloseDlg();
        case WM_TIMER:
            if (wParam == kToolbarTopmostTimer) {
                Post(WM_KEEP_TOOLBAR_TOPMOST);
            } else if (wParam == kTrayTipTimer) {
                RefreshTrayTip();
            }
            return 0;
        case WM_PAGE_JOB:
            return OnPageJob(wParam);
        case WM_WINDOW_CLOSED:
            return OnWindowClosed(wParam, static_cast<int>(lParam));
        case WM_DEFERRED_DELETE:
            return OnDeferredDelete(reinterpret_cast<DisposalRecord*>(lParam));
        case WM_REMOVE_WINDOW:
            return OnRemoveWindow(wParam, reinterpret_cast<DisposalRecord*>(lParam));
        case WM_TRAY_ICON:
            return OnTrayNotify(static_cast<int>(wParam), static_cast<unsigned>(lParam));
        default:
            // 4824, 4825 and every id without a handler are ignored.
            return 0;
    }
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnPageJob(WPARAM jobId) {
    auto it = jobs_.find(jobId);
    if (it == jobs_.end()) {
        return 0;
    }
    const PageJob job = it->second;
    jobs_.erase(it);
    CreateContentWnd(job.pageId, job.actionCode, job.listX, job.listY);
    switch (job.pageId) {
        case WM_SHOW_CONTENT:
        case WM_OPEN_COURSE_LIST:
        case WM_OPEN_TOOLBAR:
        case WM_OPEN_QR_LOGIN:
        case WM_OPEN_CODE_LOGIN:
            // These close the login window first.
            ShowLoginWhenNoWindow();
            break;
        default:
            break;
    }
    return 0;
}

void CKestrelroomDlg::PostToMain(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_OPEN_SCORE) {
        if (QThread::currentThread() != thread()) {
            // The score window is closed where the windows live.
            QMetaObject::invokeMethod(
                this, [this, message, wParam, lParam] { PostToMain(message, wParam, lParam); },
                Qt::QueuedConnection);
            return;
        }
        CloseSlot(FrameSlot::Score);
    }
    Post(message, wParam, lParam);
}

void CKestrelroomDlg::PostFromZoomWebUI(UINT message, WPARAM wParam, LPARAM lParam) {
    Post(message, wParam, lParam);
}

void CKestrelroomDlg::PostFromZoomWnd(UINT message, WPARAM wParam, LPARAM lParam) {
    Post(message, wParam, lParam);
}
