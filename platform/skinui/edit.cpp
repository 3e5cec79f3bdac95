/*
 * Two controls that each wrap a Qt object: a text edit around a QLineEdit and an animated picture
 * around a QMovie. The edit's text, focus and keys live in the inner line. An event filter and a
 * textChanged connection turn what happens there into notify events, while ApplyLook pushes font,
 * colours, alignment and geometry the other way. The animation is loaded on the first play or
 * paint, and each new frame asks for a repaint.
 */
#include "platform/skinui/edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/skin_resources.h"

namespace bd::skin {

CEditUI::CEditUI() : line_(new QLineEdit(this)) {
    line_->setFrame(false);
    line_->setAttribute(Qt::WA_MacShowFocusRect, false);
    line_->setContextMenuPolicy(Qt::NoContextMenu);
    line_->installEventFilter(this);
    setCursor(Qt::IBeamCursor);
    setMouseTracking(true);
    QObject::connect(line_, &QLineEdit::textChanged, this, [this](const QString&) {
        if (manager_ != nullptr) {
            manager_->SendNotify(this, kNotifyTextChanged);
        }
    });
    ApplyLook();
}

CEditUI::~CEditUI() = default;

QString CEditUI::GetClass() const {
    return QStringLiteral("EditUI");
}

void* CEditUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("Edit")) {
        return this;
    }
    return CLabelUI::GetInterface(name);
}

void CEditUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"readonly") {
        SetReadOnly(ParseBool(value));
    } else if (name == u"password") {
        SetPasswordMode(ParseBool(value));
    } else if (name == u"maxchar") {
        SetMaxChar(ParseInt(value));
    } else if (name == u"prompttext" || name == u"tipvalue") {
        SetPromptText(value);
    } else if (name == u"promptcolor" || name == u"tipvaluecolor") {
        SetPromptColor(ParseColourValue(value));
    } else if (name == u"inset") {
        SetTextPadding(ParseMargins(value));
    } else if (name == u"normalimage") {
        SetNormalImage(value);
    } else if (name == u"hotimage") {
        SetHotImage(value);
    } else if (name == u"focusedimage") {
        SetFocusedImage(value);
    } else if (name == u"disabledimage") {
        SetDisabledImage(value);
    } else if (name == u"wantreturn") {
        SetWantReturn(ParseBool(value));
    } else {
        // The label may change font, colours or alignment here, so the look is copied to the line
        // again afterwards. A text is also given to the line directly, since that is where GetText
        // reads it.
        CLabelUI::SetAttribute(name, value);
        if (name == u"text") {
            line_->setText(value);
        }
        ApplyLook();
    }
}

QString CEditUI::GetText() const {
    return line_->text();
}

void CEditUI::SetText(const QString& text) {
    text_ = text;
    // Setting a QLineEdit's text moves the cursor to the end and clears the undo history, so an
    // equal text is not set again. Typing changes the line but not text_.
    if (line_->text() != text) {
        line_->setText(text);
    }
}

void CEditUI::SetFocus() {
    line_->setFocus(Qt::OtherFocusReason);
}

bool CEditUI::IsFocused() const {
    return line_->hasFocus();
}

void CEditUI::SetEnabled(bool enable) {
    CLabelUI::SetEnabled(enable);
    ApplyLook();
}

void CEditUI::SetReadOnly(bool readOnly) {
    line_->setReadOnly(readOnly);
}
bool CEditUI::IsReadOnly() const {
    return line_->isReadOnly();
}
void CEditUI::SetPasswordMode(bool password) {
    line_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}
bool CEditUI::IsPasswordMode() const {
    return line_->echoMode() == QLineEdit::Password;
}
void CEditUI::SetMaxChar(int maxChar) {
    // Zero or less gives 32767, QLineEdit's default limit. A limit shorter than the present text
    // cuts that text off.
    line_->setMaxLength(maxChar > 0 ? maxChar : 32767);
}
int CEditUI::GetMaxChar() const {
    return line_->maxLength();
}
void CEditUI::SetPromptText(const QString& text) {
    line_->setPlaceholderText(text);
}
QString CEditUI::GetPromptText() const {
    return line_->placeholderText();
}
void CEditUI::SetPromptColor(std::uint32_t argb) {
    promptColor_ = argb;
    ApplyLook();
}

void CEditUI::SetNormalImage(const QString& image) {
    normalImage_ = image;
    Invalidate();
}
void CEditUI::SetHotImage(const QString& image) {
    hotImage_ = image;
    Invalidate();
}
void CEditUI::SetFocusedImage(const QString& image) {
    focusedImage_ = image;
    Invalidate();
}
void CEditUI::SetDisabledImage(const QString& image) {
    disabledImage_ = image;
    Invalidate();
}

// Recomputes the whole look from the stored fields, so it can be repeated freely. A change of
// size, DPI, enabled state or prompt colour has to end here, or the line keeps its old look. The
// transparent background lets the state image show through.
void CEditUI::ApplyLook() {
    QPalette palette = line_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    const QColor text = OpaqueColour(isEnabled() ? textColor_ : disabledTextColor_);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, OpaqueColour(promptColor_));
    line_->setPalette(palette);
    line_->setFont(ResolveFont(font_));
    Qt::Alignment align = (textStyle_ & kAlignHCenter) ? Qt::AlignHCenter
                          : (textStyle_ & kAlignRight) ? Qt::AlignRight
                                                       : Qt::AlignLeft;
    line_->setAlignment(align | Qt::AlignVCenter);
    // The padding is in 96-DPI units and loses its fraction when scaled: a left padding of 5 at
    // 144 DPI takes 5 * 144 / 96 = 7 pixels off the left side.
    line_->setGeometry(rect().marginsRemoved(Scale(textPadding_, Dpi())));
}

void CEditUI::DpiChanged() {
    ApplyLook();
    update();
}

void CEditUI::resizeEvent(QResizeEvent* event) {
    ApplyLook();
    CLabelUI::resizeEvent(event);
}

void CEditUI::changeEvent(QEvent* event) {
    // isEnabled() also depends on the parent widgets, so disabling a container reaches the edit
    // through this event and not through SetEnabled.
    if (event->type() == QEvent::EnabledChange) {
        ApplyLook();
    }
    CLabelUI::changeEvent(event);
}

void CEditUI::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    CLabelUI::enterEvent(event);
}

void CEditUI::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    CLabelUI::leaveEvent(event);
}

bool CEditUI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_) {
        switch (event->type()) {
            case QEvent::FocusIn:
            // The focus sits on the inner line and not on this control, so its focus events are
            // caught here. The repaint is needed because the choice of state image depends on the
            // focus.
            case QEvent::FocusOut:
                update();
                if (manager_ != nullptr) {
                    manager_->SendNotify(this, event->type() == QEvent::FocusIn ? kNotifySetFocus
                                                                                : kNotifyKillFocus);
                }
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                // Return and the keypad's Enter have separate key codes. Returning true keeps the
                // key from the line, so QLineEdit's own returnPressed is not emitted; with
                // wantReturn_ set no notify is raised here.
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !wantReturn_) {
                    if (manager_ != nullptr) {
                        manager_->SendNotify(this, kNotifyReturn);
                    }
                    return true;
                }
                break;
            }
            case QEvent::Enter:
                hot_ = true;
                update();
                break;
            default:
                break;
        }
    }
    return CLabelUI::eventFilter(watched, event);
}

void CEditUI::PaintStatusImage(QPainter& painter) {
    // A state without an image of its own falls through to the next: a focused edit with no
    // focused image shows the hot one while the pointer is on it, otherwise the normal one. A
    // disabled edit ignores focus and hover and falls back straight to the normal image.
    const QString* image = &normalImage_;
    if (!isEnabled()) {
        if (!disabledImage_.isEmpty()) {
            image = &disabledImage_;
        }
    } else if (line_->hasFocus() && !focusedImage_.isEmpty()) {
        image = &focusedImage_;
    } else if (hot_ && !hotImage_.isEmpty()) {
        image = &hotImage_;
    }
    if (!image->isEmpty()) {
        DrawImage(painter, *image);
    }
}

void CEditUI::PaintText(QPainter&) {
    // The line edit draws the text.
}

CGifAnimUI::CGifAnimUI() = default;

CGifAnimUI::~CGifAnimUI() = default;

QString CGifAnimUI::GetClass() const {
    return QStringLiteral("GifAnimUI");
}

void* CGifAnimUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("GifAnim")) {
        return this;
    }
    return CControlUI::GetInterface(name);
}

void CGifAnimUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"autoplay") {
        autoPlay_ = ParseBool(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CGifAnimUI::SetBkImage(const QString& image) {
    CControlUI::SetBkImage(image);
    // Clearing loaded_ lets the next play or paint load the new picture. Playing is not carried
    // over: the new movie waits for PlayGif or for a show with autoPlay_ on.
    loaded_ = false;
    delete movie_;
    movie_ = nullptr;
}

void CGifAnimUI::Load() {
    if (loaded_) {
        return;
    }
    // Set before the attempt, so that a missing or unreadable picture is not looked up again at
    // each paint. SetBkImage is what allows another try.
    loaded_ = true;
    const int step = manager_ != nullptr ? manager_->GetDpiStep() : 100;
    auto file = SkinResources::FindImage(bkImage_, step);
    if (!file) {
        return;
    }
    movie_ = new QMovie(file->path, QByteArray(), this);
    if (!movie_->isValid()) {
        delete movie_;
        movie_ = nullptr;
        return;
    }
    movie_->setCacheMode(QMovie::CacheAll);
    QObject::connect(movie_, &QMovie::frameChanged, this, [this](int) { update(); });
}

void CGifAnimUI::PlayGif() {
    Load();
    if (movie_ != nullptr && movie_->state() != QMovie::Running) {
        // On a paused movie start() goes on from the current frame; after StopGif it begins anew.
        movie_->start();
    }
}

void CGifAnimUI::PauseGif() {
    if (movie_ != nullptr) {
        movie_->setPaused(true);
    }
}

void CGifAnimUI::StopGif() {
    if (movie_ != nullptr) {
        movie_->stop();
    }
}

bool CGifAnimUI::IsPlaying() const {
    return movie_ != nullptr && movie_->state() == QMovie::Running;
}

int CGifAnimUI::FrameCount() const {
    // Gives 0 until a play or paint has loaded the picture, as asking does not load it.
    return movie_ != nullptr ? movie_->frameCount() : 0;
}

void CGifAnimUI::showEvent(QShowEvent* event) {
    if (autoPlay_) {
        PlayGif();
    }
    CControlUI::showEvent(event);
}

void CGifAnimUI::hideEvent(QHideEvent* event) {
    if (movie_ != nullptr) {
        // Paused and not stopped, so that a later show with autoPlay_ on continues from the same
        // frame. That show also resumes a movie paused through PauseGif.
        movie_->setPaused(true);
    }
    CControlUI::hideEvent(event);
}

void CGifAnimUI::PaintBkImage(QPainter& painter) {
    Load();
    if (movie_ == nullptr) {
        return;
    }
    const QImage frame = movie_->currentImage();
    if (!frame.isNull()) {
        painter.drawImage(rect(), frame);
    }
}

}  // namespace bd::skin
