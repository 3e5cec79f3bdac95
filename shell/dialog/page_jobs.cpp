// Page jobs: the dialog opens, reuses and closes the lesson's windows, one
// per page id, and releases their objects when the windows report their end.
#include <algorithm>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "common/url_query.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/text_format.h"
#include "shell/dialog/configure_ini.h"
#include "shell/dialog/main_dlg.h"
#include "shell/dialog/main_dlg_ids.h"
#include "shell/page_window/page_addresses.h"

namespace {

size_t Index(FrameSlot slot) {
    return static_cast<size_t>(slot);
}

}  // namespace

int CKestrelroomDlg::SlotPageId(FrameSlot slot) {
    switch (slot) {
        case FrameSlot::Toolbar:
            return WM_OPEN_TOOLBAR;
        case FrameSlot::CourseList:
            return WM_OPEN_COURSE_LIST;
        case FrameSlot::CoursePage:
            return WM_SHOW_CONTENT;
        case FrameSlot::ClassCoursePage:
            return WM_OPEN_CLASS;
        case FrameSlot::ClassEnd:
            return WM_CLASS_END;
        case FrameSlot::Classroom:
            return WM_OPEN_CLASSROOM;
        case FrameSlot::Score:
            return WM_OPEN_SCORE;
        case FrameSlot::QrLoginPage:
            return WM_OPEN_QR_LOGIN;
        case FrameSlot::CodeLoginPage:
            return WM_OPEN_CODE_LOGIN;
    }
    return 0;
}

std::shared_ptr<IPageFrame> CKestrelroomDlg::Frame(FrameSlot slot) const {
    std::lock_guard lock(slotsMutex_);
    return frames_[Index(slot)];
}

std::shared_ptr<ILoginFrame> CKestrelroomDlg::LoginFrame() const {
    std::lock_guard lock(slotsMutex_);
    return login_;
}

void CKestrelroomDlg::SetFrame(FrameSlot slot, std::shared_ptr<IPageFrame> frame) {
    std::lock_guard lock(slotsMutex_);
    frames_[Index(slot)] = std::move(frame);
}

void CKestrelroomDlg::CloseSlot(FrameSlot slot) {
    std::shared_ptr<IPageFrame> frame;
    {
        std::lock_guard lock(slotsMutex_);
        frame = std::move(frames_[Index(slot)]);
    }
    if (frame) {
        frame->Close();
        closingFrames_.push_back(std::move(frame));
    }
}

void CKestrelroomDlg::DropSlot(FrameSlot slot) {
    std::shared_ptr<IPageFrame> frame;
    {
        std::lock_guard lock(slotsMutex_);
        frame = std::move(frames_[Index(slot)]);
    }
    if (frame && !frame->IsDestroyed()) {
        frame->Close();
        closingFrames_.push_back(std::move(frame));
    }
}

void CKestrelroomDlg::CloseLoginWindow() {
    std::shared_ptr<ILoginFrame> login;
    {
        std::lock_guard lock(slotsMutex_);
        login = std::move(login_);
    }
    if (login) {
        login->SetClosedBySignIn(true);
        login->Close();
        closingLogins_.push_back(std::move(login));
    }
}

void CKestrelroomDlg::ShowLoginWhenNoWindow() {
    {
        std::lock_guard lock(slotsMutex_);
        if (login_ || std::any_of(frames_.begin(), frames_.end(),
                                  [](const auto& frame) { return frame != nullptr; })) {
            return;
        }
    }
    bd::sys::DebugOutput("CreateContentWnd() | no window left, back to the login\r\n");
    ShowLoginOrAutoLogin(false);
}

void CKestrelroomDlg::ReapClosedWindows() {
    std::erase_if(closingFrames_, [](const auto& frame) { return frame->IsDestroyed(); });
    std::erase_if(closingLogins_, [](const auto& login) { return login->IsDestroyed(); });
}

bool CKestrelroomDlg::NewFloatFrame(FrameSlot slot, bool& created) {
    created = false;
    if (Frame(slot)) {
        return true;
    }
    std::shared_ptr<IPageFrame> frame =
        services_.newPageFrame ? services_.newPageFrame(*this) : nullptr;
    if (!frame) {
        return false;
    }
    SetFrame(slot, std::move(frame));
    created = true;
    return true;
}

void CKestrelroomDlg::ShowFloatFrame(FrameSlot slot, const std::wstring& layout,
                                     const std::wstring& title, const FrameOptions& options) {
    std::shared_ptr<IPageFrame> frame = Frame(slot);
    if (!frame) {
        return;
    }
    frame->SetSkinFile(layout);
    frame->SetPageId(options.pageId, options.maximiseAtStart);
    QWidget* owner = companion_;
    if (options.pageId == static_cast<int>(WM_OPEN_TOOLBAR)) {
        owner = window_.get();
    } else if (options.pageId == static_cast<int>(WM_OPEN_COURSE_LIST) ||
               options.pageId == static_cast<int>(WM_SHOW_CONTENT)) {
        owner = nullptr;
    }
    if (!frame->Create(owner, title)) {
        // A window that could not be built must not hold its slot: the next
        // request of the page would only look for it.
        SetFrame(slot, nullptr);
        return;
    }
    if (options.dockRight) {
        frame->DockRight(20, 0);
    } else {
        frame->CenterWindow();
    }
    frame->ShowFrame(options.show, false);
}

void CKestrelroomDlg::BringForward(IPageFrame& frame) {
    if (frame.IsIconic()) {
        frame.Restore();
    } else {
        frame.BringToTop();
    }
}

void CKestrelroomDlg::OpenSlot(FrameSlot slot, const std::wstring& layout,
                               const std::wstring& title, const FrameOptions& options) {
    bool created = false;
    if (!NewFloatFrame(slot, created)) {
        return;
    }
    if (created) {
        ShowFloatFrame(slot, layout, title, options);
    } else if (auto frame = Frame(slot)) {
        BringForward(*frame);
    }
}

std::string CKestrelroomDlg::ClassroomAddress() const {
    return WideToUtf8(ClassroomUrl(*CurrentServiceSettings(), FirstActivityServer != 0,
                                   CourseContext.Copy(), CurrentUser.Copy().uid));
}

void CKestrelroomDlg::CreateContentWnd(int pageId, int actionCode, int x, int y) {
    std::wstring layout = L"ContentFrame.xml";
    FrameOptions options;
    options.pageId = pageId;
    switch (pageId) {
        case WM_OPEN_TOOLBAR:
            if (DebugLoggingEnabled) {
                log_.WriteLog("CreateContentWnd | begin Create Rigth Tool bar\r\n");
            }
            CloseLoginWindow();
            if (Frame(FrameSlot::Toolbar)) {
                return;
            }
            timers().Kill(kToolbarTopmostTimer);
            timers().Set(kToolbarTopmostTimer, kToolbarTopmostMs);
            options.maximiseAtStart = false;
            options.dockRight = true;
            OpenSlot(FrameSlot::Toolbar, L"Kestrelroom.xml", L"", options);
            return;
        case WM_OPEN_CLASS:
            OpenSlot(FrameSlot::ClassCoursePage, layout, L"课程", options);
            return;
        case WM_ACTION_VOTE:
        case WM_ACTION_ANSWER:
        case WM_ACTION_SIGN:
        case WM_ACTION_PICK:
        case WM_ACTION_PPT:
        case WM_ACTION_MORE:
        case WM_ACTION_DISCUSS:
            if (auto course = Frame(FrameSlot::CoursePage); course && course->IsIconic()) {
                course->Restore();
            }
            StartActivity(pageId);
            return;
        case WM_OPEN_COURSE_LIST: {
            CloseLoginWindow();
            CloseSlot(FrameSlot::QrLoginPage);
            CloseSlot(FrameSlot::CodeLoginPage);
            bool created = false;
            if (!NewFloatFrame(FrameSlot::CourseList, created)) {
                return;
            }
            Frame(FrameSlot::CourseList)->SetListPosition(x, y);
            if (created) {
                ShowFloatFrame(FrameSlot::CourseList, layout, L"选择课程", options);
            } else {
                BringForward(*Frame(FrameSlot::CourseList));
            }
            return;
        }
        case WM_OPEN_CLASSROOM: {
            auto list = Frame(FrameSlot::CourseList);
            auto classEnd = Frame(FrameSlot::ClassEnd);
            if (!list && !classEnd) {
                OpenSlot(FrameSlot::Classroom, layout, L"课堂", options);
                return;
            }
            const std::wstring address = Utf8ToWide(ClassroomAddress());
            for (const auto& frame : {list, classEnd}) {
                if (frame) {
                    frame->LoadUrl(address);
                    frame->SetBrowserInterceptMode(2);
                    frame->BringToTop();
                }
            }
            return;
        }
        case WM_SHOW_CONTENT: {
            CloseLoginWindow();
            CloseSlot(FrameSlot::CourseList);
            if (auto course = Frame(FrameSlot::CoursePage)) {
                course->PostMessage(WM_SHOW_HIDDENBTN, 0, 0);
                const std::string address = WideToUtf8(CourseContext.Copy().courseBeginUrl);
                if (services_.visitCookies) {
                    services_.visitCookies(address, 1, this);
                }
                return;
            }
            bool created = false;
            if (!NewFloatFrame(FrameSlot::CoursePage, created)) {
                return;
            }
            auto course = Frame(FrameSlot::CoursePage);
            course->SetOpenOptions(actionCode, 0);
            course->SetStartWithCourseList(pageRecord_.startWithCourseList);
            if (pageRecord_.listX != 0) {
                course->SetListPosition(pageRecord_.listX, pageRecord_.listY);
            }
            if (pageRecord_.withoutClass != 0) {
                course->SetWithoutClass(pageRecord_.withoutClass);
            }
            ShowFloatFrame(FrameSlot::CoursePage, layout, L"课程", options);
            return;
        }
        case WM_OPEN_SCORE:
            CloseSlot(FrameSlot::Score);
            OpenSlot(FrameSlot::Score, layout, L"评分", options);
            if (auto score = Frame(FrameSlot::Score)) {
                score->SetActiveId(0);
            }
            return;
        case WM_OPEN_QR_LOGIN:
        case WM_OPEN_CODE_LOGIN: {
            const FrameSlot slot = pageId == static_cast<int>(WM_OPEN_QR_LOGIN)
                                       ? FrameSlot::QrLoginPage
                                       : FrameSlot::CodeLoginPage;
            if (Frame(slot)) {
                return;
            }
            CloseLoginWindow();
            options.maximiseAtStart = false;
            OpenSlot(slot, L"ContentFrameEx.xml",
                     slot == FrameSlot::QrLoginPage ? L"扫码登录" : L"投屏码登录", options);
            return;
        }
        default:
            // 4329, 4332, 4333, 4343: nothing.
            return;
    }
}

void CKestrelroomDlg::KeepToolbarTopmost() {
    if (auto toolbar = Frame(FrameSlot::Toolbar)) {
        toolbar->MakeTopmost();
    }
}

void CKestrelroomDlg::CloseClassWindows(bool keepCourseList) {
    timers().Kill(kToolbarTopmostTimer);
    CloseSlot(FrameSlot::Toolbar);
    CloseSlot(FrameSlot::ClassCoursePage);
    if (!keepCourseList) {
        CloseSlot(FrameSlot::ClassEnd);
        CloseSlot(FrameSlot::CourseList);
    }
    CloseSlot(FrameSlot::Classroom);
    CloseSlot(FrameSlot::Score);
    CloseSlot(FrameSlot::QrLoginPage);
    CloseSlot(FrameSlot::CodeLoginPage);
    CloseSlot(FrameSlot::CoursePage);
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnWindowClosed(WPARAM wParam, int pageId) {
    if (pageId < 0) {
        return -1;
    }
    ReapClosedWindows();
    // A report releases only a window that has really gone: the slot may
    // already hold a newer window of the same page id.
    auto releaseIfGone = [this](FrameSlot slot) {
        std::lock_guard lock(slotsMutex_);
        auto& frame = frames_[Index(slot)];
        if (frame && frame->IsDestroyed()) {
            frame.reset();
        }
    };
    switch (pageId) {
        case WM_SHOW_LOGIN: {
            {
                std::lock_guard lock(slotsMutex_);
                if (!login_ || !login_->IsDestroyed()) {
                    return 0;
                }
                login_.reset();
            }
            if (wParam == 1) {
                ThirdScreenMode = configure::ThirdScreenModeValue();
                MultiScreenMode = configure::MultiScreenModeValue();
            } else if (wParam == 0) {
                Post(WM_SHOW_LOGIN);
            }
            return 0;
        }
        case WM_OPEN_COURSE_LIST: {
            auto list = Frame(FrameSlot::CourseList);
            if (!list) {
                return 0;
            }
            if (wParam == 1) {
                list->SetBusy(true);
                CloseSlot(FrameSlot::CourseList);
            } else if (list->IsDestroyed()) {
                list->SetBusy(false);
                SetFrame(FrameSlot::CourseList, nullptr);
            }
            return 0;
        }
        case WM_OPEN_QR_LOGIN:
        case WM_OPEN_CODE_LOGIN:
            DropSlot(FrameSlot::QrLoginPage);
            DropSlot(FrameSlot::CodeLoginPage);
            return 0;
        case WM_OPEN_TOOLBAR:
            releaseIfGone(FrameSlot::Toolbar);
            return 0;
        case WM_OPEN_CLASS:
            releaseIfGone(FrameSlot::ClassCoursePage);
            return 0;
        case WM_CLASS_END:
            releaseIfGone(FrameSlot::ClassEnd);
            return 0;
        case WM_OPEN_CLASSROOM:
            releaseIfGone(FrameSlot::Classroom);
            return 0;
        case WM_SHOW_CONTENT:
            releaseIfGone(FrameSlot::CoursePage);
            return 0;
        case WM_OPEN_SCORE:
            releaseIfGone(FrameSlot::Score);
            return 0;
        default:
            return 0;
    }
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnDeferredDelete(DisposalRecord* record) {
    std::unique_ptr<DisposalRecord> owned(record);
    if (!owned || owned->value < 0) {
        return -1;
    }
    owned->window.reset();
    return 0;
}

CKestrelroomDlg::LRESULT CKestrelroomDlg::OnRemoveWindow(WPARAM value, DisposalRecord* record) {
    (void)value;
    std::unique_ptr<DisposalRecord> owned(record);
    if (!owned || owned->value < 0) {
        return -1;
    }
    auto it = std::find(windowList_.begin(), windowList_.end(), owned->window);
    if (it != windowList_.end()) {
        windowList_.erase(it);
    }
    owned->window.reset();
    return 0;
}
