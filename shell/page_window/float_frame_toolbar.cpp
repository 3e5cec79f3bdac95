// The floating toolbar: a page window without a browser whose buttons post
// the lesson's page ids to the main dialog, whose groups of activity buttons
// fold out one at a time, and which folds down to a small round button.
#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/sys/debug_output.h"
#include "shell/controls/anim_layout.h"
#include "shell/hint_box/hint_box.h"
#include "shell/page_window/float_frame_wnd.h"

using namespace bd::skin;

namespace {

// Effects of the animation library: a group folding out, the bar folding away.
constexpr int kGroupEffect = 7;
constexpr int kFoldEffect = 9;
constexpr int kEffectFrames = 20;

void StartEffectOf(CControlUI* control, int kind, bool appearing) {
    if (auto* animated = dynamic_cast<AnimLayout*>(control)) {
        animated->StartEffect(kind, kEffectFrames, appearing);
    }
}

}  // namespace

bool CFloatFrameWnd::InitToolbar() {
    mainLayout_ = Find("MainLayout");
    interactLayout_ = Find("InteractLayout");
    studentLayout_ = Find("StudentLayout");
    resourceLayout_ = Find("ResourceLayout");
    pptLayout_ = Find("PPTLayout");
    coursewareLayout_ = Find("CoursewareLayout");
    moreLayout_ = Find("MoreLayout");
    return Find("InteractAnimaBtn") != nullptr && Find("CoursewareAnimaBtn") != nullptr &&
           Find("MoreAnimaBtn") != nullptr;
}

void CFloatFrameWnd::CollapseGroups() {
    if (pageId_ != static_cast<int>(WM_OPEN_TOOLBAR)) {
        return;
    }
    for (CControlUI* group : {interactLayout_, studentLayout_, resourceLayout_, pptLayout_,
                              moreLayout_, coursewareLayout_}) {
        if (group != nullptr) {
            group->SetVisible(false);
        }
    }
}

void CFloatFrameWnd::ToggleGroup(CControlUI* group) {
    if (group != nullptr && group->IsVisible()) {
        CollapseGroups();
        return;
    }
    CollapseGroups();
    if (group == nullptr) {
        return;
    }
    group->SetVisible(true);
    StartEffectOf(group, kGroupEffect, true);
}

void CFloatFrameWnd::FoldBar() {
    CollapseGroups();
    if (mainLayout_ == nullptr) {
        return;
    }
    CControlUI* folded = Find("minMainUI");
    if (mainLayout_->IsVisible()) {
        StartEffectOf(mainLayout_, kFoldEffect, false);
        mainLayout_->SetVisible(false);
        if (folded != nullptr) {
            folded->SetVisible(true);
        }
    } else {
        mainLayout_->SetVisible(true);
        if (folded != nullptr) {
            folded->SetVisible(false);
        }
    }
}

void CFloatFrameWnd::PostAction(UINT id) {
    PostToMain(id, 0, 0);
}

// Returns true when the click ends here (the library does not see it).
bool CFloatFrameWnd::OnToolbarClick(const QString& name) {
    auto hide = [](CControlUI* group) {
        if (group != nullptr) {
            group->SetVisible(false);
        }
    };
    if (name == u"CloseBtn") {
        QPointer<CFloatFrameWnd> self(this);
        if (!AskToClose(nullptr) || !self) {
            return true;
        }
        bd::sys::DebugOutput("关闭程序，post close message...\r\n");
        PostAction(bd::app::WM_CLOSE);
    } else if (name == u"SignIn") {
        hide(interactLayout_);
        // Signing in needs a class.
        if (CourseContext.With([](const CourseContextRecord& c) { return c.classid.empty(); })) {
            return true;
        }
        PostAction(WM_ACTION_SIGN);
    } else if (name == u"SelectStudent") {
        hide(interactLayout_);
        PostAction(WM_ACTION_PICK);
    } else if (name == u"FastAnswer") {
        hide(interactLayout_);
        PostAction(WM_ACTION_ANSWER);
    } else if (name == u"Vote") {
        hide(interactLayout_);
        PostAction(WM_ACTION_VOTE);
    } else if (name == u"StartTalking") {
        hide(interactLayout_);
        PostAction(WM_ACTION_DISCUSS);
    } else if (name == u"Mark") {
        hide(interactLayout_);
        PostAction(WM_OPEN_SCORE);
    } else if (name == u"Test") {
        hide(interactLayout_);
        PostAction(WM_OPEN_TEST);
    } else if (name == u"Class") {
        hide(resourceLayout_);
        PostAction(WM_OPEN_CLASS);
    } else if (name == u"SkyClould") {
        hide(resourceLayout_);
        PostAction(WM_OPEN_SKYCLOUD);
    } else if (name == u"PPT") {
        hide(coursewareLayout_);
        PostAction(WM_ACTION_PPT);
    } else if (name == u"ClassRoom") {
        hide(moreLayout_);
        PostAction(WM_OPEN_CLASSROOM);
    } else if (name == u"ShutDown") {
        QPointer<CFloatFrameWnd> self(this);
        CHintBox box;
        if (box.Show(this, QStringLiteral("WarningUI.xml"),
                     QStringLiteral("您确定要关闭所有客户端的计算机？"), 2, 2, false, 0) == 4 ||
            !self) {
            return true;
        }
        PostAction(WM_SHUTDOWN_CLIENTS);
    } else if (name == u"minMainLayoutBtn" || name == u"maxMainLayoutBtn" ||
               name == u"minlogoBtn") {
        FoldBar();
    } else if (name == u"InteractAnimaBtn") {
        ToggleGroup(interactLayout_);
    } else if (name == u"StudentAnimaBtn") {
        ToggleGroup(studentLayout_);
    } else if (name == u"ResourceAnimaBtn") {
        ToggleGroup(resourceLayout_);
    } else if (name == u"CoursewareAnimaBtn") {
        ToggleGroup(coursewareLayout_);
    } else if (name == u"PPTAnimaBtn") {
        CollapseGroups();
        PostAction(WM_ACTION_PPT);
    } else if (name == u"MoreAnimaBtn") {
        PostAction(WM_ACTION_MORE);
    }
    return false;
}
