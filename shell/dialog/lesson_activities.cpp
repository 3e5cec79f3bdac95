#include "shell/dialog/lesson_activities.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/sys/debug_output.h"
#include "shell/dialog/main_dlg.h"

namespace {

constexpr std::array<ActivityInfo, 7> kActivities = {{
    {WM_ACTION_PPT, "ActionShowPptBox", &ActionShowPptBox, &IPageFrame::ShowPptBox, 1},
    {WM_ACTION_MORE, "ActionOpenMore", &ActionOpenMore, &IPageFrame::OpenMore, 2},
    {WM_ACTION_SIGN, "ActionAddSignActivityGesture", &ActionAddSignActivityGesture,
     &IPageFrame::AddSignActivityGesture, 5},
    {WM_ACTION_PICK, "ActionAddPickActivity", &ActionAddPickActivity, &IPageFrame::AddPickActivity,
     6},
    {WM_ACTION_ANSWER, "ActionPrepareAddAnswer", &ActionPrepareAddAnswer,
     &IPageFrame::PrepareAddAnswer, 7},
    {WM_ACTION_VOTE, "ActionPrepareAddVote", &ActionPrepareAddVote, &IPageFrame::PrepareAddVote, 8},
    {WM_ACTION_DISCUSS, "ActionPrepareAddDiscuss", &ActionPrepareAddDiscuss,
     &IPageFrame::PrepareAddDiscuss, 9},
}};

unsigned RunActivity(CKestrelroomDlg* dialog, int pageId) {
    const ActivityInfo* activity = FindActivity(pageId);
    if (dialog == nullptr || activity == nullptr) {
        return 0;
    }
    // The worker's own reference keeps the window object alive during the
    // call, even when the dialog releases the window meanwhile.
    if (std::shared_ptr<IPageFrame> course = dialog->Frame(FrameSlot::CoursePage)) {
        ((*course).*(activity->pageFunction))();
        return 0;
    }
    const bool courseKnown =
        CourseContext.With([](const CourseContextRecord& c) { return !c.courseBeginUrl.empty(); });
    if (courseKnown) {
        dialog->Post(WM_SHOW_CONTENT, 0, activity->actionCode);
    }
    return 0;
}

}  // namespace

const ActivityInfo* FindActivity(int pageId) {
    auto it = std::find_if(kActivities.begin(), kActivities.end(),
                           [pageId](const ActivityInfo& a) { return a.pageId == pageId; });
    return it == kActivities.end() ? nullptr : &*it;
}

unsigned ActionShowPptBox(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_PPT);
}
unsigned ActionOpenMore(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_MORE);
}
unsigned ActionAddSignActivityGesture(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_SIGN);
}
unsigned ActionAddPickActivity(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_PICK);
}
unsigned ActionPrepareAddAnswer(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_ANSWER);
}
unsigned ActionPrepareAddVote(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_VOTE);
}
unsigned ActionPrepareAddDiscuss(CKestrelroomDlg* dialog) {
    return RunActivity(dialog, WM_ACTION_DISCUSS);
}

bool CKestrelroomDlg::StartActivity(int pageId) {
    const ActivityInfo* activity = FindActivity(pageId);
    if (activity == nullptr) {
        return false;
    }
    return workers_.Start([this, run = activity->run] { run(this); });
}

void CKestrelroomDlg::SetBtnSatus(int value) {
    LocalFileInfo copy = localFile_;
    std::wstring output;
    if (cmdLink_.SendLocalFile(copy, &output, value) == 1) {
        bd::sys::DebugOutput("SetBtnSatus() | error!\r\n");
    }
}

void CKestrelroomDlg::SetSelectedClients(std::vector<int> ids) {
    if (ids.empty()) {
        return;
    }
    std::lock_guard lock(clientSelectionLock);
    selectedClients_ = std::move(ids);
}

std::vector<int> CKestrelroomDlg::selectedClients() const {
    std::lock_guard lock(clientSelectionLock);
    return selectedClients_;
}

void CKestrelroomDlg::SendCmdToClients(std::vector<int> ids) {
    if (sendToSelected_.load() == 1) {
        {
            std::lock_guard lock(clientSelectionLock);
            cmdLink_.TeacherSendCMDToSelected(ids);
        }
        std::lock_guard lock(clientSelectionLock);
        for (int id : ids) {
            auto it = std::find(selectedClients_.begin(), selectedClients_.end(), id);
            if (it != selectedClients_.end()) {
                selectedClients_.erase(it);
            }
        }
    } else if (sendToAll_.load() == 1) {
        std::lock_guard lock(clientSelectionLock);
        cmdLink_.TeacherSendCMDToAll();
    }
}
