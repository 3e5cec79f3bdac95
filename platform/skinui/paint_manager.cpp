/*
 * Holds a window's control tree together with what the controls share: fonts, default attributes,
 * option groups, DPI, notifiers and message filters. Init has to give the window before
 * AttachDialog, which takes over the root, hands it this manager and lays it out. Window sizes and
 * margins are stored in 96-DPI units and scaled when read, so a change of DPI does not convert
 * them. Notify events go out at once, whereas NeedUpdate gathers layout requests into one later
 * pass.
 */
#include "platform/skinui/paint_manager.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/skinui/buttons.h"
#include "platform/skinui/container.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"

namespace bd::skin {

CPaintManagerUI::CPaintManagerUI() = default;
CPaintManagerUI::~CPaintManagerUI() {
    Shutdown();
}

void CPaintManagerUI::Shutdown() {
    if (shutDown_) {
        return;
    }
    // The flag, the emptied lists and the null root_ all come before the delete, because controls
    // may call back while they are destroyed. They then find no notifier, no group and no root,
    // and AddOptionGroup refuses new members.
    shutDown_ = true;
    notifiers_.clear();
    preFilters_.clear();
    groups_.clear();
    CControlUI* root = root_;
    root_ = nullptr;
    delete root;
}

void CPaintManagerUI::Init(QWidget* window) {
    window_ = window;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (root == nullptr) {
        return false;
    }
    root_ = root;
    if (window_ != nullptr && root->parentWidget() != window_) {
        root->setParent(window_);
    }
    root->SetManager(this, nullptr, true);
    // Changing a widget's parent hides it, so the visibility the control itself asks for is
    // applied again after setParent.
    root->setVisible(root->IsVisible());
    LayoutNow();
    return true;
}

void CPaintManagerUI::InitControls(CControlUI* control) {
    if (control == nullptr) {
        return;
    }
    if (window_ != nullptr) {
        // The window sees mouse and key events before the control (hit test,
        // key messages, notify events of focus changes).
        control->installEventFilter(window_);
        // Covers plain Qt widgets inside a control, such as an edit's inner line, which would
        // otherwise take keys unseen by the window. Qt runs the filter installed last first, so
        // the window's comes before the edit's own. Installing it twice on one widget only moves
        // it to the front.
        for (QWidget* inner : control->findChildren<QWidget*>()) {
            if (dynamic_cast<CControlUI*>(inner) == nullptr) {
                inner->installEventFilter(window_);
            }
        }
    }
    if (auto* option = dynamic_cast<COptionUI*>(control); option && !option->GetGroup().isEmpty()) {
        AddOptionGroup(option->GetGroup(), option);
    }
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // A notifier is listed once, so adding it again does not deliver events twice. The list holds
    // bare pointers, so a notifier must be removed before it is destroyed.
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) {
        notifiers_.push_back(notifier);
    }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
    if (std::find(preFilters_.begin(), preFilters_.end(), filter) == preFilters_.end()) {
        preFilters_.push_back(filter);
    }
}

void CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
    preFilters_.erase(std::remove(preFilters_.begin(), preFilters_.end(), filter),
                      preFilters_.end());
}

bool CPaintManagerUI::PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (shutDown_) {
        return false;
    }
    const auto filters = preFilters_;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        LRESULT r = filter->MessageHandler(msg, wParam, lParam, handled);
        // The first filter that sets handled ends the round. The return values of the others are
        // dropped, and result stays untouched when none of them handles the message.
        if (handled) {
            result = r;
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::SendNotify(CControlUI* sender, const QString& type, WPARAM wParam,
                                 LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    if (window_ != nullptr) {
        // This is where the pointer is now, which need not be where it was when the sender's event
        // arose. Without a window the point stays (0, 0).
        msg.ptMouse = window_->mapFromGlobal(QCursor::pos());
    }
    SendNotify(msg);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg) {
    if (shutDown_) {
        return;
    }
    // A copy: a notifier may add or remove notifiers.
    const auto notifiers = notifiers_;
    for (INotifyUI* notifier : notifiers) {
        // The copy may still name a notifier that an earlier one has just removed, so each is
        // looked up in the live list before its call. A Shutdown during the round empties that
        // list and so silences the rest.
        if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) {
            notifier->Notify(msg);
        }
    }
}

// Searches depth first, a parent before its children, so of several controls with the same name
// the first in that order is found. An empty name finds nothing, which keeps unnamed controls from
// matching.
CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, const QString& name) {
    if (parent == nullptr || name.isEmpty()) {
        return nullptr;
    }
    if (parent->GetName() == name) {
        return parent;
    }
    if (auto* container = dynamic_cast<CContainerUI*>(parent)) {
        for (int i = 0; i < container->GetCount(); ++i) {
            if (CControlUI* found = FindSubControlByName(container->GetItemAt(i), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

CControlUI* CPaintManagerUI::FindControl(const QString& name) const {
    return FindSubControlByName(root_, name);
}

CControlUI* CPaintManagerUI::FindControl(const QPoint& clientPoint) const {
    if (window_ == nullptr) {
        return nullptr;
    }
    // childAt may give an inner widget that is no control, so the walk goes up to the nearest
    // control of this manager: a point on an edit's inner line finds the edit.
    QWidget* w = window_->childAt(clientPoint);
    while (w != nullptr && w != window_) {
        if (auto* control = dynamic_cast<CControlUI*>(w);
            control && control->GetManager() == this) {
            return control;
        }
        w = w->parentWidget();
    }
    return nullptr;
}

void CPaintManagerUI::SetDPI(int dpi) {
    if (dpi <= 0) {
        return;
    }
    dpi_ = dpi;
    ResetDPIAssets();
}

void CPaintManagerUI::ResetDPIAssets() {
    if (root_ != nullptr) {
        root_->DpiChanged();
        // Controls carry no meta-object of their own, so findChildren<CControlUI*>
        // would hand back every widget below (an edit's inner line too).
        for (QWidget* child : root_->findChildren<QWidget*>()) {
            if (auto* control = dynamic_cast<CControlUI*>(child)) {
                control->DpiChanged();
            }
        }
    }
    NeedUpdate();
}

int CPaintManagerUI::ScaleValue(int n) const {
    return Scale(n, dpi_);
}

void CPaintManagerUI::SetInitSize(QSize size) {
    initSize_ = size;
    // The size is kept even if no window is set or it is empty, but only a size with both sides
    // above zero resizes the window. At 144 DPI a size of 400 x 300 makes it 600 x 450.
    if (window_ != nullptr && !size.isEmpty()) {
        window_->resize(GetInitSize());
    }
}

QSize CPaintManagerUI::GetInitSize() const {
    return Scale(initSize_, dpi_);
}
QSize CPaintManagerUI::GetMinInfo() const {
    return Scale(minInfo_, dpi_);
}
QSize CPaintManagerUI::GetMaxInfo() const {
    return Scale(maxInfo_, dpi_);
}
QMargins CPaintManagerUI::GetCaptionRect() const {
    return Scale(caption_, dpi_);
}
QMargins CPaintManagerUI::GetSizeBox() const {
    return Scale(sizeBox_, dpi_);
}

void CPaintManagerUI::AddFont(int id, const FontSpec& spec, bool isDefault) {
    fonts_.Add(id, spec, isDefault);
}

QFont CPaintManagerUI::GetFont(int id) const {
    return fonts_.Get(id, dpi_);
}
QFont CPaintManagerUI::GetDefaultFont() const {
    return fonts_.Default(dpi_);
}

void CPaintManagerUI::AddDefaultAttributeList(const QString& tag, const QString& list) {
    defaults_.insert(tag, list);
}

QString CPaintManagerUI::GetDefaultAttributeList(const QString& tag) const {
    return defaults_.value(tag);
}

void CPaintManagerUI::AddOptionGroup(const QString& group, COptionUI* option) {
    if (shutDown_) {
        return;
    }
    auto& members = groups_[group];
    if (std::find(members.begin(), members.end(), option) == members.end()) {
        members.push_back(option);
    }
}

void CPaintManagerUI::RemoveOptionGroup(const QString& group, COptionUI* option) {
    auto it = groups_.find(group);
    if (it == groups_.end()) {
        return;
    }
    auto& members = it.value();
    members.erase(std::remove(members.begin(), members.end(), option), members.end());
}

std::vector<COptionUI*> CPaintManagerUI::GetOptionGroup(const QString& group) const {
    // The list is a copy, so a caller can walk it while options join or leave the group; an
    // unknown group gives an empty list.
    return groups_.value(group);
}

int CPaintManagerUI::GetDpiStep() const {
    return DpiStep(dpi_);
}

QImage CPaintManagerUI::GetImage(const QString& name, int* foundStep) const {
    return SkinResources::LoadImage(name, GetDpiStep(), foundStep);
}

void CPaintManagerUI::NeedUpdate() {
    if (layoutPending_ || window_ == nullptr || root_ == nullptr) {
        return;
    }
    // Further requests return early until LayoutNow clears this flag, so a burst of changes costs
    // one pass. With window_ as its context the timer call is dropped when the window is
    // destroyed.
    layoutPending_ = true;
    QPointer<QWidget> window = window_;
    QTimer::singleShot(0, window_, [this, window] {
        if (window) {
            LayoutNow();
        }
    });
}

void CPaintManagerUI::LayoutNow() {
    // Cleared before Place, so that a request raised during the layout schedules another pass and
    // is not lost.
    layoutPending_ = false;
    if (root_ == nullptr || window_ == nullptr) {
        return;
    }
    root_->Place(window_->rect());
}

}  // namespace bd::skin
