// The base of every skin control: a QWidget that keeps its layout attributes
// at 96 DPI, paints itself from its attributes (background colour, background
// image, state images, text, border) and takes part in its container's box
// layout. Controls are found by name (the layout's "name", the QWidget's
// objectName) and compared by class name (GetClass) in the hit tests.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "platform/skinui/box_layout.h"
#include "platform/skinui/notify.h"

class QPainter;

namespace bd::skin {

class CPaintManagerUI;
class CContainerUI;

// Text alignment flags of the layout's "align"/"valign" attributes.
enum TextAlign : unsigned {
    kAlignLeft = 0x1,
    kAlignHCenter = 0x2,
    kAlignRight = 0x4,
    kAlignTop = 0x10,
    kAlignVCenter = 0x20,
    kAlignBottom = 0x40,
    kWordBreak = 0x100,
    kEndEllipsis = 0x200,
};

class CControlUI : public QWidget {
public:
    CControlUI();
    ~CControlUI() override;

    virtual QString GetClass() const;
    // This control for the names of its classes ("Control", ...), else null.
    virtual void* GetInterface(const QString& name);
    QString GetName() const;
    void SetName(const QString& name);

    // Applies one layout attribute; unknown names are ignored.
    virtual void SetAttribute(const QString& name, const QString& value);
    // "name1=\"v1\" name2=\"v2\"" as the <Default> lists write them.
    void ApplyAttributeList(const QString& list);

    CPaintManagerUI* GetManager() const { return manager_; }
    // Containers pass the manager on to their children.
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init);
    CControlUI* GetParent() const;

    // The layout's own visibility flag (independent of the parents').
    virtual void SetVisible(bool visible = true);
    bool IsVisible() const { return visible_; }
    virtual void SetEnabled(bool enable = true);
    bool IsEnabled() const { return enabled_; }
    virtual void SetFocus();
    virtual bool IsFocused() const;

    virtual QString GetText() const;
    virtual void SetText(const QString& text);
    std::uint32_t GetTextColor() const { return textColor_; }
    void SetTextColor(std::uint32_t argb);
    void SetDisabledTextColor(std::uint32_t argb);
    int GetFont() const { return font_; }
    void SetFont(int index);
    unsigned GetTextStyle() const { return textStyle_; }
    void SetTextStyle(unsigned style);
    QMargins GetTextPadding() const { return textPadding_; }
    void SetTextPadding(const QMargins& padding);

    QString GetBkImage() const { return bkImage_; }
    virtual void SetBkImage(const QString& image);
    std::uint32_t GetBkColor() const { return bkColor_; }
    void SetBkColor(std::uint32_t argb);
    void SetBorderSize(int size);
    int GetBorderSize() const { return borderSize_; }
    void SetBorderColor(std::uint32_t argb);

    QString GetUserData() const { return userData_; }
    void SetUserData(const QString& value) { userData_ = value; }
    std::uintptr_t GetTag() const { return tag_; }
    void SetTag(std::uintptr_t tag) { tag_ = tag; }

    // Layout attributes, at 96 DPI.
    int GetFixedWidth() const { return fixedWidth_; }
    int GetFixedHeight() const { return fixedHeight_; }
    void SetFixedWidth(int width);
    void SetFixedHeight(int height);
    void SetMinWidth(int width);
    void SetMaxWidth(int width);
    void SetMinHeight(int height);
    void SetMaxHeight(int height);
    QMargins GetPadding() const { return padding_; }
    void SetPadding(const QMargins& padding);
    bool IsFloat() const { return float_; }
    void SetFloat(bool isFloat = true);
    // The "pos" attribute (l,t,r,b at 96 DPI, relative to the parent).
    void SetFloatPos(const QRect& ltrb);
    bool IsAutoCalcWidth() const { return autoCalcWidth_; }
    void SetAutoCalcWidth(bool on);

    // The control's rectangle in the window's client coordinates (device pixels).
    QRect GetPos() const;
    // Places the control (window coordinates). A floating control keeps the
    // place through later layouts; others keep it until the next layout.
    virtual void SetPos(const QRect& rc);
    // Places the control at a rectangle of its parent widget; containers then
    // lay out their children.
    virtual void Place(const QRect& rectInParent);

    // What the parent's box layout needs to know about this control.
    BoxItem LayoutItem() const;
    // Width fitted to the text, in device pixels (for autocalcwidth).
    virtual int MeasureWidth() const;

    void Invalidate();
    // Asks the window for a new layout (queued; the window coalesces them).
    void NeedUpdate();
    void NeedParentUpdate();

    // Painting in the control's own coordinates; rect() is the control.
    virtual void DoPaint(QPainter& painter, const QRect& paintRect);
    virtual void PaintBkColor(QPainter& painter);
    virtual void PaintBkImage(QPainter& painter);
    virtual void PaintStatusImage(QPainter& painter);
    virtual void PaintText(QPainter& painter);
    virtual void PaintBorder(QPainter& painter);
    // Draws an image description over the control; false when the image is missing.
    bool DrawImage(QPainter& painter, const QString& desc);

    int Dpi() const;
    // The window's DPI changed: fonts and images are made anew.
    virtual void DpiChanged() { update(); }
    QFont ResolveFont(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void SyncWidgetVisibility();
    // The window's root background, left out while faint pixels do not show.
    bool IsUnseenBackdrop() const;

    CPaintManagerUI* manager_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    QString text_;
    std::uint32_t textColor_ = 0;
    std::uint32_t disabledTextColor_ = 0xFFA7A6AA;
    int font_ = -1;
    unsigned textStyle_ = kAlignLeft | kAlignVCenter;
    QMargins textPadding_;
    QString bkImage_;
    std::uint32_t bkColor_ = 0;
    int borderSize_ = 0;
    std::uint32_t borderColor_ = 0;
    QString userData_;
    std::uintptr_t tag_ = 0;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    int minWidth_ = 0;
    int maxWidth_ = INT_MAX;
    int minHeight_ = 0;
    int maxHeight_ = INT_MAX;
    QMargins padding_;
    bool float_ = false;
    QRect floatPos_;
    std::optional<QRect> floatPosDevice_;  // set by SetPos on a floating control
    bool autoCalcWidth_ = false;
};

}  // namespace bd::skin
