/*
 * Holds an ordered list of child controls and places them in the container's rectangle. Adding and
 * removing keep items_, the Qt parent and the manager link in step, and childEvent drops children
 * that leave by another way; each then asks for a new layout with NeedUpdate(). Place() runs the
 * layout: LayoutBox computes one rectangle per item and each visible child is placed in its own,
 * which carries on down through nested containers.
 */
#include "platform/skinui/container.h"

#include <QChildEvent>
#include <algorithm>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/paint_manager.h"

namespace bd::skin {

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() = default;

QString CContainerUI::GetClass() const {
    return QStringLiteral("ContainerUI");
}

void* CContainerUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("IContainer")) {
        // The cast matters: IContainerUI is the second base and lies at another address than the
        // object's start, and void* can't correct that later. Callers must cast "IContainer" to
        // IContainerUI* and "Container" to CContainerUI*.
        return static_cast<IContainerUI*>(this);
    }
    if (name == QStringLiteral("Container")) {
        return this;
    }
    return CControlUI::GetInterface(name);
}

void CContainerUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"inset") {
        SetInset(ParseMargins(value));
    } else if (name == u"childpadding") {
        SetChildPadding(ParseInt(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Passes the manager down the whole subtree, each child with this container as parent; a null
    // manager detaches the subtree in the same way.
    for (CControlUI* item : items_) {
        item->SetManager(manager, this, init);
    }
    CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return nullptr;
    }
    return items_[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto it = std::find(items_.begin(), items_.end(), control);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int CContainerUI::GetCount() const {
    return static_cast<int>(items_.size());
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // An index equal to the count appends. Null, an index out of range or a control already in the
    // list returns false, and the caller keeps ownership.
    if (control == nullptr || index < 0 || index > GetCount() || GetItemIndex(control) >= 0) {
        return false;
    }
    items_.insert(items_.begin() + index, control);
    // Taking a control from another container sends that one a ChildRemoved event, so its
    // childEvent drops the entry.
    control->setParent(this);
    control->SetManager(manager_, this, manager_ != nullptr && manager_->GetRoot() != nullptr);
    // Keep the widget order the layout order, so later children paint on top.
    if (index + 1 < GetCount()) {
        // With A and B present, AddAt(C, 1) gives A, C, B, and C is stacked just under B.
        control->stackUnder(items_[static_cast<size_t>(index) + 1]);
    } else {
        control->raise();
    }
    // setParent() hides a widget, so its visibility has to be set again.
    control->setVisible(control->IsVisible());
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    int index = GetItemIndex(control);
    if (index < 0) {
        return false;
    }
    // Erased at once, so the layout skips the control while its deletion is pending and childEvent
    // later finds nothing to remove.
    items_.erase(items_.begin() + index);
    control->hide();
    control->SetManager(nullptr, nullptr, false);
    // Later: the control may be the sender of the event being handled.
    control->deleteLater();
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    // The list is emptied before any control is touched, so calls back into this container see no
    // items and can't disturb the loop.
    items.swap(items_);
    for (CControlUI* control : items) {
        control->hide();
        control->SetManager(nullptr, nullptr, false);
        control->deleteLater();
    }
    NeedUpdate();
}

void CContainerUI::childEvent(QChildEvent* event) {
    // A child deleted from outside must not stay in the list.
    if (event->type() == QEvent::ChildRemoved) {
        // Only the pointer is compared: a child being destroyed is no longer a full control and
        // must not be called.
        auto it = std::find(items_.begin(), items_.end(), event->child());
        if (it != items_.end()) {
            items_.erase(it);
            NeedUpdate();
        }
    }
    CControlUI::childEvent(event);
}

void CContainerUI::SetInset(const QMargins& inset) {
    inset_ = inset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    childPadding_ = padding;
    NeedUpdate();
}

void CContainerUI::SetFocus() {
    QWidget::setFocus(Qt::OtherFocusReason);
}

void CContainerUI::Place(const QRect& rectInParent) {
    // The base call comes first because LayoutChildren() reads rect(), which must already have the
    // new size.
    CControlUI::Place(rectInParent);
    LayoutChildren();
}

void CContainerUI::LayoutChildren() {
    std::vector<BoxItem> boxes;
    boxes.reserve(items_.size());
    for (CControlUI* item : items_) {
        // Hidden items are included too, so that rects[i] belongs to items_[i] in the loop below.
        boxes.push_back(item->LayoutItem());
    }
    BoxSpec spec;
    spec.kind = Kind();
    spec.inset = inset_;
    spec.childPadding = childPadding_;
    // Lengths go in unscaled along with the DPI, and LayoutBox scales them: a childPadding_ of 10
    // at 144 DPI becomes 15. Scaling here as well would apply it twice.
    spec.dpi = Dpi();
    std::vector<QRect> rects = LayoutBox(rect(), spec, boxes);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->IsVisible()) {
            items_[i]->Place(rects[i]);
        }
    }
}

// The two layouts differ from the plain container only in their names and in Kind(), which
// LayoutChildren() passes on to LayoutBox.
QString CVerticalLayoutUI::GetClass() const {
    return QStringLiteral("VerticalLayoutUI");
}
void* CVerticalLayoutUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("VerticalLayout")) {
        return this;
    }
    return CContainerUI::GetInterface(name);
}

QString CHorizontalLayoutUI::GetClass() const {
    return QStringLiteral("HorizontalLayoutUI");
}
void* CHorizontalLayoutUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("HorizontalLayout")) {
        return this;
    }
    return CContainerUI::GetInterface(name);
}

}  // namespace bd::skin
