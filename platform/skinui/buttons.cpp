/*
 * Draws text and state images for labels, buttons, options and check boxes, and turns mouse and
 * key input into notifications. The input handlers keep hot_, pushed_ and pressInside_, and the
 * paint methods read these with focus and enabled state to choose an image and a text colour. A
 * completed press or key goes through the virtual Activate(), which tells the manager; an option
 * then changes its selection there through Selected(). Options share a group through the manager's
 * list, so they must leave it before they are destroyed or change manager.
 */
#include "platform/skinui/buttons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/render_engine.h"

namespace bd::skin {

CLabelUI::CLabelUI() = default;

QString CLabelUI::GetClass() const {
    return QStringLiteral("LabelUI");
}

// The pointer leaves as void*, so the caller must cast it back to exactly CLabelUI*. Names not
// matched here climb the base classes, which is how a button also answers to "Label".
void* CLabelUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("Label")) {
        return this;
    }
    return CControlUI::GetInterface(name);
}

void CLabelUI::PaintText(QPainter& painter) {
    const std::uint32_t colour = isEnabled() ? textColor_ : disabledTextColor_;
    CRenderEngine::DrawText(painter, manager_, rect().marginsRemoved(Scale(textPadding_, Dpi())),
                            text_, colour, font_, textStyle_);
}

CTextUI::CTextUI() {
    // Added to the label's flags, not assigned, so the inherited alignment stays; the button
    // constructor replaces the flags instead.
    textStyle_ |= kWordBreak;
}

QString CTextUI::GetClass() const {
    return QStringLiteral("TextUI");
}

void* CTextUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("Text")) {
        return this;
    }
    return CLabelUI::GetInterface(name);
}

CButtonUI::CButtonUI() {
    textStyle_ = kAlignHCenter | kAlignVCenter;
    // With tracking on, move events also arrive while no button is held; mouseMoveEvent uses
    // pressInside_ to pass over them.
    setMouseTracking(true);
}

QString CButtonUI::GetClass() const {
    return QStringLiteral("ButtonUI");
}

void* CButtonUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("Button")) {
        return this;
    }
    return CLabelUI::GetInterface(name);
}

void CButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"normalimage") {
        SetNormalImage(value);
    } else if (name == u"hotimage") {
        SetHotImage(value);
    } else if (name == u"pushedimage") {
        SetPushedImage(value);
    } else if (name == u"focusedimage") {
        SetFocusedImage(value);
    } else if (name == u"disabledimage") {
        SetDisabledImage(value);
    } else if (name == u"foreimage") {
        SetForeImage(value);
    } else if (name == u"hottextcolor") {
        hotTextColor_ = ParseColourValue(value);
    } else if (name == u"pushedtextcolor") {
        pushedTextColor_ = ParseColourValue(value);
    } else if (name == u"focusedtextcolor") {
        focusedTextColor_ = ParseColourValue(value);
    } else {
        // Each level handles its own names and hands the rest down, so a name tested here hides
        // the same name in the label.
        CLabelUI::SetAttribute(name, value);
    }
}

void CButtonUI::SetNormalImage(const QString& image) {
    normalImage_ = image;
    Invalidate();
}
void CButtonUI::SetHotImage(const QString& image) {
    hotImage_ = image;
    Invalidate();
}
void CButtonUI::SetPushedImage(const QString& image) {
    pushedImage_ = image;
    Invalidate();
}
void CButtonUI::SetFocusedImage(const QString& image) {
    focusedImage_ = image;
    Invalidate();
}
void CButtonUI::SetDisabledImage(const QString& image) {
    disabledImage_ = image;
    Invalidate();
}
void CButtonUI::SetForeImage(const QString& image) {
    foreImage_ = image;
    Invalidate();
}

void CButtonUI::Activate() {
    // Without a manager a click goes nowhere. A handler may delete this button, so no member is
    // touched after the call.
    if (manager_ != nullptr) {
        manager_->SendNotify(this, kNotifyClick);
    }
}

// Picks one state image, then lays the foreground image over it. An empty image name means "not
// set" and lets the choice fall to a later state, ending at the normal image.
void CButtonUI::PaintStatusImage(QPainter& painter) {
    const QString* image = &normalImage_;
    // Disabled is decided first and closes the chain: without a disabled image the button shows
    // the normal one, even if hot_ is still set.
    if (!isEnabled()) {
        if (!disabledImage_.isEmpty()) {
            image = &disabledImage_;
        }
    } else if (pushed_ && !pushedImage_.isEmpty()) {
        // Testing pushed_ again lets a pressed button without a pushed image use the hot one, even
        // when hot_ is false.
        image = &pushedImage_;
    } else if ((hot_ || pushed_) && !hotImage_.isEmpty()) {
        image = &hotImage_;
    } else if (hasFocus() && !focusedImage_.isEmpty()) {
        image = &focusedImage_;
    }
    if (!image->isEmpty()) {
        DrawImage(painter, *image);
    }
    if (!foreImage_.isEmpty()) {
        DrawImage(painter, foreImage_);
    }
}

// 0 stands for "no colour of its own". For example, with pushed_ and hot_ both set,
// pushedTextColor_ 0 and hotTextColor_ 0xFF0000FF, the pushed test fails and the hot colour is
// returned.
std::uint32_t CButtonUI::StateTextColor() const {
    if (!isEnabled()) {
        return disabledTextColor_;
    }
    if (pushed_ && pushedTextColor_ != 0) {
        return pushedTextColor_;
    }
    if (hot_ && hotTextColor_ != 0) {
        return hotTextColor_;
    }
    if (hasFocus() && focusedTextColor_ != 0) {
        return focusedTextColor_;
    }
    return textColor_;
}

void CButtonUI::PaintText(QPainter& painter) {
    // Differs from the label only in asking StateTextColor(), which is virtual, so an option's
    // selected colour arrives here without another override of PaintText.
    CRenderEngine::DrawText(painter, manager_, rect().marginsRemoved(Scale(textPadding_, Dpi())),
                            text_, StateTextColor(), font_, textStyle_);
}

void CButtonUI::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    CLabelUI::enterEvent(event);
}

void CButtonUI::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    CLabelUI::leaveEvent(event);
}

void CButtonUI::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored mouse event travels on to the parent widget, so other buttons can still be
        // handled there.
        event->ignore();
        return;
    }
    // pressInside_ remembers that the press began here and lasts until release; pushed_ only tells
    // whether the pointer is over the button at the moment.
    pressInside_ = true;
    pushed_ = true;
    update();
    event->accept();
}

void CButtonUI::mouseMoveEvent(QMouseEvent* event) {
    if (pressInside_) {
        // Qt keeps sending moves to the pressed widget when the pointer leaves it. Dragging out
        // lifts the button and dragging back presses it again, with a repaint only when that
        // changes.
        bool inside = rect().contains(event->position().toPoint());
        if (inside != pushed_) {
            pushed_ = inside;
            update();
        }
    }
    event->accept();
}

void CButtonUI::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressInside_) {
        event->ignore();
        return;
    }
    // The press state is cleared and the event accepted before Activate(), because a click handler
    // may delete the button. Activate() must stay the last step.
    pressInside_ = false;
    const bool inside = rect().contains(event->position().toPoint());
    pushed_ = false;
    update();
    event->accept();
    if (inside && isEnabled()) {
        Activate();
    }
}

void CButtonUI::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter) &&
        isEnabled()) {
        // Accepted first for the same reason as in mouseReleaseEvent: after Activate() the button
        // may no longer exist.
        event->accept();
        Activate();
        return;
    }
    CLabelUI::keyPressEvent(event);
}

void CButtonUI::focusInEvent(QFocusEvent* event) {
    // The focused image and text colour depend on hasFocus(), so gaining or losing focus needs a
    // repaint.
    update();
    CLabelUI::focusInEvent(event);
}

void CButtonUI::focusOutEvent(QFocusEvent* event) {
    update();
    CLabelUI::focusOutEvent(event);
}

COptionUI::COptionUI() = default;

COptionUI::~COptionUI() {
    // The group list holds plain pointers, and Selected() calls through them, so a destroyed
    // option must not stay in it. manager_ must be null or still alive here.
    if (manager_ != nullptr && !group_.isEmpty()) {
        manager_->RemoveOptionGroup(group_, this);
    }
}

QString COptionUI::GetClass() const {
    return QStringLiteral("OptionUI");
}

void* COptionUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("Option")) {
        return this;
    }
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Leaves the old manager's group while manager_ still names that manager. A null manager
    // counts as a change too, as when a container removes the option.
    if (manager_ != nullptr && manager_ != manager && !group_.isEmpty()) {
        manager_->RemoveOptionGroup(group_, this);
    }
    CButtonUI::SetManager(manager, parent, init);
}

void COptionUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"group") {
        SetGroup(value);
    } else if (name == u"selected") {
        // A selection set from an attribute sends no notification; only the state changes.
        Selected(ParseBool(value), false);
    } else if (name == u"selectedimage") {
        SetSelectedImage(value);
    } else if (name == u"selectedhotimage") {
        SetSelectedHotImage(value);
    } else if (name == u"selectedpushedimage") {
        selectedPushedImage_ = value;
    } else if (name == u"selectedtextcolor") {
        selectedTextColor_ = ParseColourValue(value);
    } else if (name == u"selectedbkcolor") {
        selectedBkColor_ = ParseColourValue(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void COptionUI::SetGroup(const QString& group) {
    if (group == group_) {
        return;
    }
    // The old entry is removed under the old name, so this must come before group_ is overwritten.
    // An empty name means no group and is never registered.
    if (manager_ != nullptr && !group_.isEmpty()) {
        manager_->RemoveOptionGroup(group_, this);
    }
    group_ = group;
    if (manager_ != nullptr && !group_.isEmpty()) {
        manager_->AddOptionGroup(group_, this);
    }
    // A group keeps one selection: the latest selected member.
    if (selected_) {
        Selected(true, false);
    }
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
    // Ends calls that change nothing, so group members already unselected neither notify nor
    // repaint.
    if (selected_ == selected) {
        return;
    }
    // Stored before the others are told, so their handlers already see this option as selected.
    // With A selected and B chosen in one group, A reports its change first, then B.
    selected_ = selected;
    // Handlers run by the calls below may delete this option; the guard is tested before members
    // are used again.
    QPointer<COptionUI> self(this);
    if (selected_ && manager_ != nullptr && !group_.isEmpty()) {
        for (COptionUI* other : manager_->GetOptionGroup(group_)) {
            if (other != this) {
                // Goes one level deep only: a call with false does not enter the group loop.
                other->Selected(false, triggerEvent);
            }
        }
    }
    if (self && triggerEvent && manager_ != nullptr) {
        manager_->SendNotify(this, kNotifySelectChanged);
    }
    if (self) {
        Invalidate();
    }
}

void COptionUI::SetSelectedImage(const QString& image) {
    selectedImage_ = image;
    Invalidate();
}

void COptionUI::SetSelectedHotImage(const QString& image) {
    selectedHotImage_ = image;
    Invalidate();
}

void COptionUI::Activate() {
    // The window hears of the click while the old state still holds.
    QPointer<COptionUI> self(this);
    CButtonUI::Activate();
    // If a click handler deleted or disabled the option, the selection stays as it was.
    if (!self || !isEnabled()) {
        return;
    }
    // In a group a click can only select, so clicking the selected member changes nothing. Without
    // a group each click toggles.
    if (!group_.isEmpty()) {
        Selected(true);
    } else {
        Selected(!selected_);
    }
}

std::uint32_t COptionUI::StateTextColor() const {
    // The selected colour wins over the pushed, hot and focused ones; when disabled, or with
    // colour 0, the button's rules apply.
    if (selected_ && isEnabled() && selectedTextColor_ != 0) {
        return selectedTextColor_;
    }
    return CButtonUI::StateTextColor();
}

void COptionUI::PaintStatusImage(QPainter& painter) {
    if (!selected_) {
        CButtonUI::PaintStatusImage(painter);
        return;
    }
    // The top byte is alpha: 0xFFCC0000 gives 0xFF and fills, 0x00FFFFFF gives 0 and is skipped,
    // as is the default 0. Filled first so that the images lie on top.
    if ((selectedBkColor_ >> 24) != 0) {
        painter.fillRect(rect(), ColourFromArgb(selectedBkColor_));
    }
    const QString* image = &selectedImage_;
    if (pushed_ && !selectedPushedImage_.isEmpty()) {
        image = &selectedPushedImage_;
    } else if ((hot_ || pushed_) && !selectedHotImage_.isEmpty()) {
        image = &selectedHotImage_;
    }
    // Falls back to the button's images, over the fill just drawn. That call draws the foreground
    // image itself, hence the return.
    if (image->isEmpty()) {
        CButtonUI::PaintStatusImage(painter);
        return;
    }
    DrawImage(painter, *image);
    if (!foreImage_.isEmpty()) {
        DrawImage(painter, foreImage_);
    }
}

// A check box adds only its names; without a group, the option's Activate() makes it toggle.
QString CCheckBoxUI::GetClass() const {
    return QStringLiteral("CheckBoxUI");
}

void* CCheckBoxUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("CheckBox")) {
        return this;
    }
    return COptionUI::GetInterface(name);
}

}  // namespace bd::skin
