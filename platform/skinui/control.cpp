/*
 * Keeps the attributes of one skin element, feeds them to the box layout and paints from them.
 * Attribute text enters through SetAttribute, which parses it and calls the typed setters; setters
 * that affect geometry ask the manager for a new layout, while those that affect looks only
 * schedule a repaint. The layout reads the state back through LayoutItem and places the control
 * with Place. Painting goes from paintEvent to DoPaint, whose steps are virtual. Sizes stay at 96
 * DPI until use, except floatPosDevice_, which is in device pixels. With no manager, layout
 * requests are dropped and DPI and font fall back to defaults.
 */
#include "platform/skinui/control.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/skinui/alpha_region.h"
#include "platform/skinui/attribute_values.h"
#include "platform/skinui/container.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/image_desc.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/render_engine.h"

namespace bd::skin {

CControlUI::CControlUI() {
    // Mouse presses on plain controls go on to the window (caption dragging).
    setAttribute(Qt::WA_NoSystemBackground);
    // Neither a click nor the Tab key moves the keyboard focus to a plain control.
    setFocusPolicy(Qt::NoFocus);
}

CControlUI::~CControlUI() = default;

QString CControlUI::GetClass() const {
    return QStringLiteral("ControlUI");
}

// The result is untyped, so for "Control" the caller must cast it back to CControlUI* and to
// nothing else.
void* CControlUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("Control")) {
        return this;
    }
    return nullptr;
}

QString CControlUI::GetName() const {
    return objectName();
}
void CControlUI::SetName(const QString& name) {
    setObjectName(name);
}

// The parent argument is not used here. InitControls runs only when init is true; CDialogBuilder
// passes false because it is still building the tree at that point.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI*, bool init) {
    manager_ = manager;
    if (init && manager_ != nullptr) {
        manager_->InitControls(this);
    }
}

// Null both without a parent and when the parent is a plain QWidget, such as the paint window that
// holds the root control.
CControlUI* CControlUI::GetParent() const {
    return dynamic_cast<CControlUI*>(parentWidget());
}

void CControlUI::SyncWidgetVisibility() {
    // A control without a parent is not a window of its own: it shows with
    // the parent it gets later.
    if (parentWidget() != nullptr) {
        QWidget::setVisible(visible_);
    } else if (!visible_) {
        // Qt remembers an explicit hide, so a control hidden before it has a parent stays hidden
        // when that parent is shown.
        QWidget::setVisible(false);
    }
}

void CControlUI::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    // The flag must change before SyncWidgetVisibility, which reads it. The layout request follows
    // because LayoutItem hands the flag to the parent's layout.
    visible_ = visible;
    SyncWidgetVisibility();
    NeedParentUpdate();
}

void CControlUI::SetEnabled(bool enable) {
    enabled_ = enable;
    QWidget::setEnabled(enable);
    Invalidate();
}

void CControlUI::SetFocus() {
    QWidget::setFocus(Qt::OtherFocusReason);
}

bool CControlUI::IsFocused() const {
    return hasFocus();
}

QString CControlUI::GetText() const {
    return text_;
}

void CControlUI::SetText(const QString& text) {
    // Setting the same text again costs neither a repaint nor a layout. New text asks for a layout
    // only with autoCalcWidth_, since otherwise the text has no part in LayoutItem.
    if (text_ == text) {
        return;
    }
    text_ = text;
    if (autoCalcWidth_) {
        NeedParentUpdate();
    }
    Invalidate();
}

void CControlUI::SetTextColor(std::uint32_t argb) {
    textColor_ = argb;
    Invalidate();
}
void CControlUI::SetDisabledTextColor(std::uint32_t argb) {
    disabledTextColor_ = argb;
    Invalidate();
}
void CControlUI::SetFont(int index) {
    font_ = index;
    Invalidate();
}
void CControlUI::SetTextStyle(unsigned style) {
    textStyle_ = style;
    Invalidate();
}
void CControlUI::SetTextPadding(const QMargins& padding) {
    textPadding_ = padding;
    Invalidate();
}
void CControlUI::SetBkImage(const QString& image) {
    bkImage_ = image;
    Invalidate();
}
void CControlUI::SetBkColor(std::uint32_t argb) {
    bkColor_ = argb;
    Invalidate();
}
void CControlUI::SetBorderSize(int size) {
    borderSize_ = size;
    Invalidate();
}
void CControlUI::SetBorderColor(std::uint32_t argb) {
    borderColor_ = argb;
    Invalidate();
}

void CControlUI::SetFixedWidth(int width) {
    // Zero means "not fixed": LayoutItem measures the text and SetFloatPos fills in a width only
    // in that case. Negative input therefore ends up as not fixed.
    fixedWidth_ = std::max(0, width);
    NeedParentUpdate();
}
void CControlUI::SetFixedHeight(int height) {
    fixedHeight_ = std::max(0, height);
    NeedParentUpdate();
}
void CControlUI::SetMinWidth(int width) {
    minWidth_ = std::max(0, width);
    NeedParentUpdate();
}
void CControlUI::SetMaxWidth(int width) {
    // Zero or less lifts the limit instead of squeezing the control to nothing.
    maxWidth_ = width <= 0 ? INT_MAX : width;
    NeedParentUpdate();
}
void CControlUI::SetMinHeight(int height) {
    minHeight_ = std::max(0, height);
    NeedParentUpdate();
}
void CControlUI::SetMaxHeight(int height) {
    maxHeight_ = height <= 0 ? INT_MAX : height;
    NeedParentUpdate();
}
void CControlUI::SetPadding(const QMargins& padding) {
    padding_ = padding;
    NeedParentUpdate();
}
void CControlUI::SetFloat(bool isFloat) {
    float_ = isFloat;
    NeedParentUpdate();
}
void CControlUI::SetFloatPos(const QRect& ltrb) {
    floatPos_ = ltrb;
    // Drops the place an earlier SetPos left behind, so that the new position counts from the next
    // layout on.
    floatPosDevice_.reset();
    // The rectangle only fills in sizes that are not fixed yet. With a width of 80 and no height,
    // a 100 by 30 rectangle gives 80 by 30. SetFixedWidth overwrites unconditionally, so an
    // explicit width wins whether it comes before or after "pos".
    if (fixedWidth_ == 0) {
        fixedWidth_ = ltrb.width();
    }
    if (fixedHeight_ == 0) {
        fixedHeight_ = ltrb.height();
    }
    NeedParentUpdate();
}
void CControlUI::SetAutoCalcWidth(bool on) {
    autoCalcWidth_ = on;
    NeedParentUpdate();
}

QRect CControlUI::GetPos() const {
    QWidget* top = window();
    // A control that is its own window has no outer client area to map to, so its rectangle starts
    // at 0,0.
    if (top == this) {
        return rect();
    }
    return QRect(mapTo(top, QPoint(0, 0)), size());
}

// The reverse of GetPos: window coordinates are turned into those of the parent widget. With the
// parent at 30,40 in the window, a rectangle at 50,60 lands at 20,20 inside the parent. Without a
// parent the rectangle is taken as it is.
void CControlUI::SetPos(const QRect& rc) {
    QPoint origin;
    if (QWidget* parent = parentWidget()) {
        QWidget* top = window();
        origin = parent == top ? QPoint(0, 0) : parent->mapTo(top, QPoint(0, 0));
    }
    QRect local = rc.translated(-origin);
    // Stored relative to the parent and already in device pixels, so it must not be scaled again.
    // LayoutItem passes it on, which is how the place outlives the next layout.
    if (float_) {
        floatPosDevice_ = local;
    }
    Place(local);
}

void CControlUI::Place(const QRect& rectInParent) {
    if (geometry() != rectInParent) {
        setGeometry(rectInParent);
    }
}

// The result mixes units: measuredWidth and floatPosDevice are device pixels, the other sizes are
// at 96 DPI.
BoxItem CControlUI::LayoutItem() const {
    BoxItem item;
    item.visible = visible_;
    item.isFloat = float_;
    item.floatPos = floatPos_;
    item.floatPosDevice = floatPosDevice_;
    item.fixedWidth = fixedWidth_;
    item.fixedHeight = fixedHeight_;
    item.minWidth = minWidth_;
    item.maxWidth = maxWidth_;
    item.minHeight = minHeight_;
    item.maxHeight = maxHeight_;
    item.padding = padding_;
    // A fixed width overrides the text width, so the text is measured only when there is none.
    if (autoCalcWidth_ && fixedWidth_ == 0) {
        item.measuredWidth = MeasureWidth();
    }
    return item;
}

// Only the padding is scaled; the text advance is taken from the resolved font as it is. At 144
// DPI, a text 80 pixels wide with 10 of padding on each side gives 80 + 15 + 15 = 110.
int CControlUI::MeasureWidth() const {
    const QMargins pad = Scale(textPadding_, Dpi());
    QFontMetrics metrics(ResolveFont(font_));
    return metrics.horizontalAdvance(text_) + pad.left() + pad.right();
}

void CControlUI::Invalidate() {
    update();
}

void CControlUI::NeedUpdate() {
    if (manager_ != nullptr) {
        manager_->NeedUpdate();
    }
}

// Layout is requested from the window as a whole, so a request on the parent's behalf is the same
// as one for the control itself.
void CControlUI::NeedParentUpdate() {
    NeedUpdate();
}

int CControlUI::Dpi() const {
    return manager_ != nullptr ? manager_->GetDPI() : kBaseDpi;
}

QFont CControlUI::ResolveFont(int index) const {
    if (manager_ != nullptr) {
        return manager_->GetFont(index);
    }
    return MakeFont(FontSpec{}, kBaseDpi);
}

void CControlUI::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // DoPaint gets the dirty rectangle, but the base version ignores it and paints everything; Qt
    // clips the output to the area being updated.
    DoPaint(painter, event->rect());
}

void CControlUI::changeEvent(QEvent* event) {
    // The enabled state also changes when an ancestor is enabled or disabled, which does not pass
    // through this control's SetEnabled.
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

// Back to front: each step paints over the earlier ones, so the border stays on top of images and
// text.
void CControlUI::DoPaint(QPainter& painter, const QRect&) {
    PaintBkColor(painter);
    PaintBkImage(painter);
    PaintStatusImage(painter);
    PaintText(painter);
    PaintBorder(painter);
}

void CControlUI::PaintBkColor(QPainter& painter) {
    // The top byte is the alpha, so the default colour 0 means no background at all.
    if ((bkColor_ >> 24) != 0 && !IsUnseenBackdrop()) {
        painter.fillRect(rect(), ColourFromArgb(bkColor_));
    }
}

void CControlUI::PaintBkImage(QPainter& painter) {
    if (!bkImage_.isEmpty() && !IsUnseenBackdrop()) {
        DrawImage(painter, bkImage_);
    }
}

// Colour and image are judged together, and both paint steps use the one answer: either may be
// left out only if neither would show. Controls other than the manager's root always paint their
// background.
bool CControlUI::IsUnseenBackdrop() const {
    // A colour of at least kShownAlpha settles the matter before any image is fetched.
    if (manager_ == nullptr || manager_->ShowsFaintPixels() || manager_->GetRoot() != this ||
        (bkColor_ >> 24) >= static_cast<std::uint32_t>(kShownAlpha)) {
        return false;
    }
    if (bkImage_.isEmpty()) {
        return true;
    }
    const ImageDesc desc = ParseImageDesc(bkImage_);
    const QImage image = manager_->GetImage(desc.file);
    // Fading multiplies each pixel's alpha by fade/255, so the threshold for the unfaded image
    // rises by the inverse. At fade 51 a fifth of the alpha remains, and pixels need five times
    // kShownAlpha to show. The max keeps a fade of 0 from dividing by zero.
    return desc.fade < 255 ? FainterThan(image, kShownAlpha * 255 / std::max(desc.fade, 1))
                           : FainterThan(image, kShownAlpha);
}

// The base stores text but draws neither it nor state images; these two are hooks for subclasses.
void CControlUI::PaintStatusImage(QPainter&) {}
void CControlUI::PaintText(QPainter&) {}

void CControlUI::PaintBorder(QPainter& painter) {
    if (borderSize_ <= 0 || (borderColor_ >> 24) == 0) {
        return;
    }
    // At least one device pixel, so a thin border does not vanish if scaling brings it to 0.
    const int width = std::max(1, Scale(borderSize_, Dpi()));
    QColor colour = ColourFromArgb(borderColor_);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For height 20 and width
    // 2, bottom() is 19 and the strip covers rows 18 and 19. The right edge works the same way.
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

bool CControlUI::DrawImage(QPainter& painter, const QString& desc) {
    return CRenderEngine::DrawImage(painter, manager_, rect(), desc);
}

namespace {
// Replaces the bits of one axis and keeps the other axis and the wrap and ellipsis flags. Style
// 0x21 (left, vertically centred) with "right" becomes 0x20, then 0x24. Unrecognised text gives
// left or vertical centre, the same as the control's initial style.
unsigned AlignFromText(const QString& value, unsigned style, bool vertical) {
    if (!vertical) {
        style &= ~(kAlignLeft | kAlignHCenter | kAlignRight);
        if (value.contains(QStringLiteral("center"))) {
            style |= kAlignHCenter;
        } else if (value.contains(QStringLiteral("right"))) {
            style |= kAlignRight;
        } else {
            style |= kAlignLeft;
        }
    } else {
        style &= ~(kAlignTop | kAlignVCenter | kAlignBottom);
        if (value.contains(QStringLiteral("top"))) {
            style |= kAlignTop;
        } else if (value.contains(QStringLiteral("bottom"))) {
            style |= kAlignBottom;
        } else {
            style |= kAlignVCenter;
        }
    }
    return style;
}
}  // namespace

// Names must match exactly, including case. Attributes take effect in the order of the calls, so a
// repeated one normally ends with its last value.
void CControlUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"name") {
        SetName(value);
    } else if (name == u"width") {
        SetFixedWidth(ParseInt(value));
    } else if (name == u"height") {
        SetFixedHeight(ParseInt(value));
    } else if (name == u"minwidth") {
        SetMinWidth(ParseInt(value));
    } else if (name == u"maxwidth") {
        SetMaxWidth(ParseInt(value));
    } else if (name == u"minheight") {
        SetMinHeight(ParseInt(value));
    } else if (name == u"maxheight") {
        SetMaxHeight(ParseInt(value));
    } else if (name == u"padding") {
        SetPadding(ParseMargins(value));
    } else if (name == u"pos") {
        // This sets the rectangle only; whether the control floats is decided by "float" alone.
        SetFloatPos(ParseRectLTRB(value));
    } else if (name == u"float") {
        SetFloat(ParseBool(value));
    } else if (name == u"visible") {
        SetVisible(ParseBool(value));
    } else if (name == u"enabled") {
        SetEnabled(ParseBool(value));
    } else if (name == u"text") {
        SetText(value);
    } else if (name == u"tooltip") {
        setToolTip(value);
    } else if (name == u"textcolor") {
        SetTextColor(ParseColourValue(value));
    } else if (name == u"disabledtextcolor") {
        SetDisabledTextColor(ParseColourValue(value));
    } else if (name == u"font") {
        SetFont(ParseInt(value));
    } else if (name == u"align") {
        SetTextStyle(AlignFromText(value, textStyle_, false));
    } else if (name == u"valign") {
        SetTextStyle(AlignFromText(value, textStyle_, true));
    } else if (name == u"endellipsis") {
        SetTextStyle(ParseBool(value) ? (textStyle_ | kEndEllipsis) : (textStyle_ & ~kEndEllipsis));
    } else if (name == u"multiline" || name == u"wordbreak") {
        // Both names drive the same flag, so the one applied last decides.
        SetTextStyle(ParseBool(value) ? (textStyle_ | kWordBreak) : (textStyle_ & ~kWordBreak));
    } else if (name == u"textpadding") {
        SetTextPadding(ParseMargins(value));
    } else if (name == u"bkimage") {
        SetBkImage(value);
    } else if (name == u"bkcolor") {
        SetBkColor(ParseColourValue(value));
    } else if (name == u"bordersize") {
        SetBorderSize(ParseInt(value));
    } else if (name == u"bordercolor") {
        SetBorderColor(ParseColourValue(value));
    } else if (name == u"userdata") {
        SetUserData(value);
    } else if (name == u"autocalcwidth") {
        SetAutoCalcWidth(ParseBool(value));
    } else if (name == u"cursor") {
        // Any other value leaves the cursor unchanged.
        if (value == u"hand") {
            setCursor(Qt::PointingHandCursor);
        } else if (value == u"arrow") {
            setCursor(Qt::ArrowCursor);
        } else if (value == u"ibeam") {
            setCursor(Qt::IBeamCursor);
        }
    }
}

// Scans pair by pair and applies each at once, so pairs before a malformed one stay applied. The
// list width="80" text='a "b"' yields width 80 and then the text a "b". There are no escapes: a
// value may contain only the kind of quote that does not enclose it.
void CControlUI::ApplyAttributeList(const QString& list) {
    int i = 0;
    const int n = static_cast<int>(list.size());
    while (i < n) {
        while (i < n && list[i].isSpace()) {
            ++i;
        }
        int start = i;
        while (i < n && list[i] != u'=') {
            ++i;
        }
        QString key = list.mid(start, i - start).trimmed();
        // Reached by trailing blanks as well as by a name without "=".
        if (i >= n) {
            break;
        }
        ++i;
        while (i < n && list[i].isSpace()) {
            ++i;
        }
        // An unquoted value ends the scan, because there is no telling where it stops.
        if (i >= n || (list[i] != u'"' && list[i] != u'\'')) {
            break;
        }
        QChar quote = list[i++];
        start = i;
        while (i < n && list[i] != quote) {
            ++i;
        }
        QString value = list.mid(start, i - start);
        // Without a closing quote the value runs to the end of the list and is still applied;
        // there is then nothing to step over.
        if (i < n) {
            ++i;
        }
        if (!key.isEmpty()) {
            SetAttribute(key, value);
        }
    }
}

}  // namespace bd::skin
