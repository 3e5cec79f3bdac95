// Labels, text, buttons, options and check boxes.
//
// Buttons raise "click" when the mouse is released over them (or Space or
// Enter is pressed while they have the focus). Options and check boxes raise
// "click" before their state changes, then "selectchanged"; an option of a
// group unselects the others of the group.
#pragma once

#include "platform/skinui/control.h"

namespace bd::skin {

class CLabelUI : public CControlUI {
public:
    CLabelUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void PaintText(QPainter& painter) override;
};

// Text that wraps; otherwise a label.
class CTextUI : public CLabelUI {
public:
    CTextUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
};

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;

    QString GetNormalImage() const { return normalImage_; }
    void SetNormalImage(const QString& image);
    QString GetHotImage() const { return hotImage_; }
    void SetHotImage(const QString& image);
    void SetPushedImage(const QString& image);
    void SetFocusedImage(const QString& image);
    void SetDisabledImage(const QString& image);
    void SetForeImage(const QString& image);
    void SetHotTextColor(std::uint32_t argb) { hotTextColor_ = argb; }
    void SetPushedTextColor(std::uint32_t argb) { pushedTextColor_ = argb; }

    bool IsHot() const { return hot_; }
    bool IsPushed() const { return pushed_; }

    // What a click does: "click" to the window.
    virtual void Activate();

    void PaintStatusImage(QPainter& painter) override;
    void PaintText(QPainter& painter) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    virtual std::uint32_t StateTextColor() const;

    QString normalImage_;
    QString hotImage_;
    QString pushedImage_;
    QString focusedImage_;
    QString disabledImage_;
    QString foreImage_;
    std::uint32_t hotTextColor_ = 0;
    std::uint32_t pushedTextColor_ = 0;
    std::uint32_t focusedTextColor_ = 0;
    bool hot_ = false;
    bool pushed_ = false;
    bool pressInside_ = false;
};

class COptionUI : public CButtonUI {
public:
    COptionUI();
    ~COptionUI() override;
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) override;

    QString GetGroup() const { return group_; }
    void SetGroup(const QString& group);
    bool IsSelected() const { return selected_; }
    // Sends "selectchanged" when the state changes and `triggerEvent` is set.
    virtual void Selected(bool selected, bool triggerEvent = true);
    void SetSelectedImage(const QString& image);
    void SetSelectedHotImage(const QString& image);

    void Activate() override;
    void PaintStatusImage(QPainter& painter) override;

protected:
    std::uint32_t StateTextColor() const override;

    QString group_;
    bool selected_ = false;
    QString selectedImage_;
    QString selectedHotImage_;
    QString selectedPushedImage_;
    std::uint32_t selectedTextColor_ = 0;
    std::uint32_t selectedBkColor_ = 0;
};

class CCheckBoxUI : public COptionUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetCheck(bool check) { Selected(check); }
    bool GetCheck() const { return IsSelected(); }
};

}  // namespace bd::skin
