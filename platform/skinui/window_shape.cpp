/*
 * Maintains two regions in device pixels, drawn_ and opaque_, and passes them to the X server as
 * the window's input and bounding shapes. Prepare fills both from a complete drawing; later paints
 * collect in dirty_, and a timer has Update read just those areas again. Both paths end in Apply,
 * which compares the regions with what the native window was last given. A compositor change
 * enters at Apply too, using the regions as they stand.
 */
#include "platform/skinui/window_shape.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPixmap>

#include "platform/skinui/alpha_region.h"
#include "platform/skinui/compositor_watch.h"
#include "platform/skinui/x11_window.h"

namespace bd::skin {

WindowShape::WindowShape(QWidget& window) : window_(window) {
    // With a zero interval the timeout waits for the event loop, so paints reported in one pass
    // share a single Update.
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &window_, [this] { Update(); });
}

WindowShape::~WindowShape() {
    // The connection's context is window_, not this object, so a compositor change after
    // destruction would otherwise call Apply through a dangling pointer.
    QObject::disconnect(compositorChanges_);
}

void WindowShape::SetEnabled(bool on) {
    if (on == enabled_) {
        return;
    }
    enabled_ = on;
    if (on && x11::Available()) {
        compositorChanges_ =
            QObject::connect(&CompositorWatch::Instance(), &CompositorWatch::RunningChanged,
                             &window_, [this] { Apply(false); });
        finish_ = std::make_unique<FullColourFinish>(window_, kShownAlpha);
    } else {
        QObject::disconnect(compositorChanges_);
        // Must come before the reset: it switches finish_ off through SetOn while the object still
        // exists.
        SetKeepsOpaqueOnly(false);
        finish_.reset();
    }
}

QRect WindowShape::ToDevice(const QRect& rect) const {
    const qreal ratio = window_.devicePixelRatioF();
    // Rounds outwards, so no partly covered pixel is lost: at ratio 1.25, x 1 with width 1 spans
    // 1.25 to 2.5 and becomes pixels 1 and 2.
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
        .toAlignedRect();
}

void WindowShape::Prepare() {
    if (!enabled_) {
        return;
    }
    // What shows decides what is drawn, so it is known before the drawing.
    if (x11::Available() && window_.testAttribute(Qt::WA_WState_Created)) {
        // Unlike winId(), internalWinId() does not create a native window; it gives 0 when there
        // is none.
        const WId id = window_.internalWinId();
        if (id != 0) {
            FollowNativeWindow(id);
            SetKeepsOpaqueOnly(OpaqueOnlyOnScreen());
        }
    }
    const QRect all = ToDevice(window_.rect());
    QPoint origin;
    const QImage image = Drawing(all, &origin);
    drawn_ = AlphaRegion(image, image.rect(), 1, origin);
    opaque_ = AlphaRegion(image, image.rect(), kShownAlpha, origin);
    dirty_ = QRegion();
    Apply(false);
}

void WindowShape::NotePainted(const QRect& rect) {
    // Without the drawing_ test, a grab made by Update would mark its own area dirty and start the
    // timer again, without end.
    if (!enabled_ || drawing_ || rect.isEmpty()) {
        return;
    }
    dirty_ += ToDevice(rect);
    if (!timer_.isActive()) {
        timer_.start();
    }
}

bool WindowShape::IsDrawnAt(const QPoint& point) {
    if (!enabled_) {
        return true;
    }
    if (!window_.rect().contains(point)) {
        return false;
    }
    QPoint origin;
    const QImage pixel = Drawing(ToDevice(QRect(point, QSize(1, 1))), &origin);
    return pixel.isNull() || !pixel.hasAlphaChannel() || qAlpha(pixel.pixel(0, 0)) > 0;
}

void WindowShape::Update() {
    if (!enabled_ || dirty_.isEmpty()) {
        return;
    }
    const QRect all = ToDevice(window_.rect());
    const QRegion dirty = dirty_ & all;
    dirty_ = QRegion();
    for (const QRect& area : dirty) {
        QPoint origin;
        const QImage image = Picture(area, &origin);
        const QRect inImage = area.translated(-origin);
        // The area is cut out before its new pixels are added, so pixels that have turned
        // transparent leave the region.
        drawn_ = (drawn_ - area) | AlphaRegion(image, inImage, 1, origin);
        opaque_ = (opaque_ - area) | AlphaRegion(image, inImage, kShownAlpha, origin);
    }
    // Drops what lay outside the present rectangle after the window has shrunk.
    drawn_ &= all;
    opaque_ &= all;
    Apply(false);
}

QImage WindowShape::Picture(const QRect& area, QPoint* origin) {
    // After a paint the backing store holds what the screen shows; a store
    // without alpha (the offscreen platform's) cannot tell.
    if (QBackingStore* store = window_.backingStore()) {
        QPaintDevice* device = store->paintDevice();
        if (device != nullptr && device->devType() == QInternal::Image) {
            const QImage& shown = *static_cast<QImage*>(device);
            if (shown.hasAlphaChannel() && shown.rect().contains(area)) {
                *origin = QPoint();
                return shown;
            }
        }
    }
    return Drawing(area, origin);
}

QImage WindowShape::Drawing(const QRect& area, QPoint* origin) {
    const qreal ratio = window_.devicePixelRatioF();
    const QRect logical =
        QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio, area.height() / ratio)
            .toAlignedRect();
    // The drawing repaints the controls; those paints are ours, not news.
    drawing_ = true;
    // Rounding to logical units can start the image before the area: device x 3 at ratio 2 gives
    // logical 1, so the origin is 2 and the area begins at image x 1.
    const QImage image = window_.grab(logical).toImage();
    drawing_ = false;
    *origin = ToDevice(logical).topLeft();
    return image;
}

void WindowShape::Apply(bool force) {
    if (!enabled_ || !x11::Available() || !window_.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const WId id = window_.internalWinId();
    if (id == 0) {
        return;
    }
    FollowNativeWindow(id);
    // A new native window has no shapes yet.
    force = force || !shapesSet_;
    shapesSet_ = true;
    if (force || drawn_ != inputSet_) {
        x11::SetShape(id, x11::Shape::Input, &drawn_);
        inputSet_ = drawn_;
    }
    const bool bounding = OpaqueOnlyOnScreen();
    SetKeepsOpaqueOnly(bounding);
    // boundingShape_ keeps its value after the shape is removed, so boundingSet_ is tested as
    // well; otherwise an unchanged region would not be set again when compositing stops.
    if (bounding && (force || !boundingSet_ || opaque_ != boundingShape_)) {
        x11::SetShape(id, x11::Shape::Bounding, &opaque_);
        boundingShape_ = opaque_;
    } else if (!bounding && (force || boundingSet_)) {
        x11::SetShape(id, x11::Shape::Bounding, nullptr);
    }
    boundingSet_ = bounding;
}

void WindowShape::FollowNativeWindow(WId id) {
    if (id != shapedWindow_) {
        shapedWindow_ = id;
        // An X11 window's visual is fixed at creation, so one query per window id is enough.
        alphaVisual_ = x11::HasAlphaVisual(id);
        shapesSet_ = false;
    }
}

bool WindowShape::OpaqueOnlyOnScreen() const {
    // A compositor blends the pixels of an alpha visual; otherwise only a
    // bounding shape keeps the transparent ones from showing black.
    return !CompositorWatch::Instance().IsRunning() || !alphaVisual_;
}

void WindowShape::SetKeepsOpaqueOnly(bool on) {
    // Ends the cycle too: the repaint requested below leads back here through Update and Apply
    // with the same value.
    if (on == opaqueOnly_) {
        return;
    }
    opaqueOnly_ = on;
    if (onKeepsOpaqueOnly) {
        onKeepsOpaqueOnly(on);
    }
    // Drawn anew for what shows now; the shapes follow that paint.
    if (finish_) {
        finish_->SetOn(on);
    }
    window_.update();
}

}  // namespace bd::skin
