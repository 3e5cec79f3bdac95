#include "shell/hint_box/hint_box.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/app/ui_thread.h"
#include "platform/skinui/window_impl_base.h"
#include "platform/sys/debug_output.h"
#include "shell/hint_box/error_hint_ui.h"
#include "skin/skin_assets.h"

namespace {
// The shown boxes and the refusal switch; the UI thread's alone.
std::vector<QPointer<CErrorHintUI>> shownBoxes;
bool refusingAll = false;

std::mutex requestMutex;
ClassEndRequest& DefaultRequest() {
    static ClassEndRequest request;
    return request;
}
}  // namespace

void CHintBox::SetDefaultClassEndRequest(ClassEndRequest request) {
    std::lock_guard lock(requestMutex);
    DefaultRequest() = std::move(request);
}

ClassEndRequest CHintBox::DefaultClassEndRequest() {
    std::lock_guard lock(requestMutex);
    return DefaultRequest();
}

void CHintBox::RefuseAll(bool refuse) {
    refusingAll = refuse;
    if (!refuse) {
        return;
    }
    for (const QPointer<CErrorHintUI>& box : std::vector(shownBoxes)) {
        if (box) {
            box->Refuse();
        }
    }
}

CHintBox::CHintBox(ClassEndRequest classEnd) : classEnd_(std::move(classEnd)) {}

CHintBox::~CHintBox() = default;

int CHintBox::Show(QWidget* owner, const QString& layout, const QString& text, int hintKind,
                   int sendHintMode, bool finishClassOnAgree, int answerMode) {
    // A box is a window: workers hand their message to the UI thread first.
    if (!bd::app::OnUiThread()) {
        bd::sys::DebugOutput("CHintBox::Show() | not on the UI thread\r\n");
        return -1;
    }
    if (refusingAll) {
        return CErrorHintUI::RefusalAnswer(hintKind);
    }
    InitSkinAssets();
    owner_ = owner;
    auto box = std::make_unique<CErrorHintUI>(classEnd_ ? classEnd_ : DefaultClassEndRequest());
    box->SetSkinFile(layout);
    box->SetParams(hintKind, sendHintMode, answerMode, finishClassOnAgree, text);
    box->SetOwner(owner);
    using namespace bd::skin;
    if (!box->Create(
            owner, QStringLiteral("HintWnd"),
            WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
            0)) {
        // An empty full-screen box would lock the teacher out: show nothing.
        bd::sys::DebugPrintf("CHintBox::Show() | layout %s failed: %s\r\n",
                             layout.toUtf8().constData(),
                             box->LastBuildError().toUtf8().constData());
        return -1;
    }
    box_ = box.get();
    shownBoxes.emplace_back(box.get());
    box->ShowModal();
    std::erase_if(shownBoxes, [&](const QPointer<CErrorHintUI>& shown) {
        return shown == nullptr || shown == box.get();
    });
    if (owner_ != nullptr) {
        MakeWindowTopmost(owner_);
    }
    const int result = box->GetResult(*this);
    box_ = nullptr;
    box.reset();
    return result;
}

CErrorHintUI* CHintBox::Box() const {
    return box_;
}

void CHintBox::CloseBox() {
    if (box_ != nullptr) {
        box_->RequestClose();
    }
    box_ = nullptr;
}
