// Containers: the plain container, and the vertical and horizontal layouts.
// Children are QWidget children too, in layout order.
#pragma once

#include <vector>

#include "platform/skinui/control.h"

namespace bd::skin {

class IContainerUI {
public:
    virtual CControlUI* GetItemAt(int index) const = 0;
    virtual int GetItemIndex(CControlUI* control) const = 0;
    virtual int GetCount() const = 0;
    virtual bool Add(CControlUI* control) = 0;
    virtual bool AddAt(CControlUI* control, int index) = 0;
    virtual bool Remove(CControlUI* control) = 0;
    virtual void RemoveAll() = 0;

protected:
    ~IContainerUI() = default;
};

class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) override;

    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    int GetCount() const override;
    // Takes ownership (the control becomes a child widget).
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    // Removes and destroys the control (after the current event).
    bool Remove(CControlUI* control) override;
    void RemoveAll() override;

    QMargins GetInset() const { return inset_; }
    void SetInset(const QMargins& inset);
    int GetChildPadding() const { return childPadding_; }
    void SetChildPadding(int padding);
    void SetFocus() override;

    void Place(const QRect& rectInParent) override;
    // Lays the children out in the current rectangle.
    void LayoutChildren();
    virtual BoxKind Kind() const { return BoxKind::Container; }

protected:
    void childEvent(QChildEvent* event) override;

    std::vector<CControlUI*> items_;
    QMargins inset_;
    int childPadding_ = 0;
};

class CVerticalLayoutUI : public CContainerUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    BoxKind Kind() const override { return BoxKind::Vertical; }
};

class CHorizontalLayoutUI : public CContainerUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    BoxKind Kind() const override { return BoxKind::Horizontal; }
};

}  // namespace bd::skin
