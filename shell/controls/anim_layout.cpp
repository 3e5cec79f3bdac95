/*
 * Plays an effect over a snapshot of the layout. StartEffect renders the snapshot, describes it in
 * the record and hands that to the animation; EffectFrame then asks for repaints, in which DoPaint
 * draws the snapshot, until EffectFinished leads to EndEffect and normal painting returns. The
 * animating flag steers all of this, and callbacks from another thread are queued to the layout's
 * own.
 */
#include "shell/controls/anim_layout.h"

#include <QEvent>
#include <QPainter>
#include <QThread>

#include "platform/skinui/paint_manager.h"
#include "platform/skinui/render_engine.h"
#include "shell/controls/effect_manager.h"

// The manager is not owned and must outlive the layout, whose destructor still uses it. Without a
// loaded library the animation is null and StartEffect refuses.
AnimLayout::AnimLayout(IUiEffectManagerImpl* manager)
    : manager_(manager != nullptr ? manager : GetEffectManager()) {
    animation_ = manager_->CreateAnimation();
}

AnimLayout::~AnimLayout() {
    if (animation_ != nullptr) {
        // The queued record points into this object and its snapshot, so the effects are dropped
        // while both still exist.
        animation_->DropEffects();
        manager_->ReleaseAnimationObject(&animation_);
    }
    // The snapshot goes with the layout even when the effect never finished.
    snapshot_.reset();
}

QString AnimLayout::GetClass() const {
    return QStringLiteral("AnimLayoutUI");
}

void* AnimLayout::GetInterface(const QString& name) {
    if (name == QStringLiteral("AnimLayout")) {
        return this;
    }
    return CVerticalLayoutUI::GetInterface(name);
}

void AnimLayout::SetAttribute(const QString& name, const QString& value) {
    CVerticalLayoutUI::SetAttribute(name, value);
}

bool AnimLayout::StartEffect(int kind, int frames, bool appearing) {
    if (animating_) {
        return false;
    }
    // A pending layout is settled first, so that the snapshot shows the children at their final
    // places.
    if (manager_ != nullptr && GetManager() != nullptr && GetManager()->IsLayoutPending()) {
        GetManager()->LayoutNow();
    }
    QImage image = bd::skin::CRenderEngine::GenerateBitmap(GetManager(), this, GetPos());
    if (image.isNull()) {
        return false;
    }
    if (animation_ == nullptr) {
        return false;
    }
    snapshot_ = std::make_unique<QImage>(std::move(image));
    record_ = EffectRecord{};
    record_.control = static_cast<bd::skin::CControlUI*>(this);
    record_.snapshot = snapshot_.get();
    record_.dc = nullptr;
    record_.width = snapshot_->width();
    record_.height = snapshot_->height();
    // bits() detaches the image from any shared copy, so the recorded address is that of the very
    // buffer DoPaint draws.
    record_.pixels = snapshot_->bits();
    record_.kind = kind;
    record_.frames = frames;
    record_.appearing = appearing ? 1 : 0;
    animation_->QueueEffect(&record_);
    // Set before PlayEffects, because EndEffect ignores a finish while the flag is clear; one
    // arriving during that call would otherwise be lost.
    animating_ = true;
    SuppressChildren(true);
    animation_->PlayEffects(this, 0);
    return true;
}

void AnimLayout::DoPaint(QPainter& painter, const QRect& paintRect) {
    if (!animating_ || !snapshot_) {
        CVerticalLayoutUI::DoPaint(painter, paintRect);
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), *snapshot_);
}

void AnimLayout::EffectStarted(int, int) {}

void AnimLayout::EffectFrame() {
    if (QThread::currentThread() != thread()) {
        // Drawing belongs to the UI thread; the call is dropped if the layout goes first.
        QMetaObject::invokeMethod(
            this, [this] { EffectFrame(); }, Qt::QueuedConnection);
        return;
    }
    repaint();
}

void AnimLayout::EffectFinished(int finished, int) {
    if (finished == 0) {
        return;
    }
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { EndEffect(); }, Qt::QueuedConnection);
        return;
    }
    EndEffect();
}

void AnimLayout::EndEffect() {
    // A repeated finish ends here and changes nothing.
    if (!animating_) {
        return;
    }
    animating_ = false;
    SuppressChildren(false);
    snapshot_.reset();
    // The old record still holds raw pointers to the snapshot just freed.
    record_ = EffectRecord{};
    Invalidate();
    // The children's paint events were swallowed during the effect, so each needs a new one to
    // appear.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->update();
    }
}

void AnimLayout::SuppressChildren(bool suppress) {
    // findChildren searches recursively, so nested controls are held back too.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (suppress) {
            child->installEventFilter(this);
        } else {
            child->removeEventFilter(this);
        }
    }
}

bool AnimLayout::eventFilter(QObject* watched, QEvent* event) {
    // While the effect runs, the frame stands for the children.
    if (animating_ && event->type() == QEvent::Paint) {
        return true;
    }
    return CVerticalLayoutUI::eventFilter(watched, event);
}
