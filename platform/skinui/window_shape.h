// The shapes of a skin window whose layout has a transparent background, kept
// true to what it draws: the mouse passes wherever a pixel is fully
// transparent (the input shape, always), and without a compositing manager
// nothing is shown there either (the bounding shape). Pixels at least half
// opaque count as shown then; fainter ones, such as a dimming backdrop, are
// left out, so the screen below shows undimmed instead of black. Whatever
// repaints the window reshapes it: a group folding out, an animation frame,
// another panel, a new DPI. Shapes follow a compositor as it starts or stops.
// While only the half-opaque pixels show, the window draws them in their own
// full colour (FullColourFinish) and leaves out a window-wide background that
// is fainter everywhere (the paint manager's ShowsFaintPixels).
//
// The shapes come from the pixels on the screen (the window's backing store,
// when it holds them with their alpha), else from a fresh drawing.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/skinui/full_colour_finish.h"

namespace bd::skin {

class WindowShape {
public:
    explicit WindowShape(QWidget& window);
    ~WindowShape();
    WindowShape(const WindowShape&) = delete;
    WindowShape& operator=(const WindowShape&) = delete;

    // On for a layout with a transparent background; off, the window keeps
    // its whole rectangle.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled_; }

    // The window is about to be mapped: shapes from a drawing of it, set on
    // the native window before anything of it shows.
    void Prepare();
    // A part of the window (its coordinates) was painted; the shapes follow
    // once the paint is over.
    void NotePainted(const QRect& rect);
    // Whether the window draws anything at a point of its own (alpha above 0),
    // as it draws now.
    bool IsDrawnAt(const QPoint& point);
    // Hears whether only the pixels at least half opaque show (no compositor
    // blends the window's pixels) whenever that changes, before the window
    // repaints for it.
    std::function<void(bool)> onKeepsOpaqueOnly;

private:
    void Update();
    void Apply(bool force);
    // Learns the visual of a new native window, which has no shapes yet.
    void FollowNativeWindow(WId id);
    bool OpaqueOnlyOnScreen() const;
    void SetKeepsOpaqueOnly(bool on);
    // What the window shows in `area` (device pixels), with the picture's
    // origin in the window.
    QImage Picture(const QRect& area, QPoint* origin);
    QImage Drawing(const QRect& area, QPoint* origin);
    QRect ToDevice(const QRect& rect) const;

    QWidget& window_;
    bool enabled_ = false;
    bool drawing_ = false;
    QRegion dirty_;   // device pixels
    QRegion drawn_;   // alpha above 0
    QRegion opaque_;  // alpha at least half
    QTimer timer_;
    QMetaObject::Connection compositorChanges_;
    std::unique_ptr<FullColourFinish> finish_;
    bool opaqueOnly_ = false;

    // What the native window has.
    WId shapedWindow_ = 0;
    bool alphaVisual_ = false;
    bool shapesSet_ = false;
    bool boundingSet_ = false;
    QRegion inputSet_;
    QRegion boundingShape_;
};

}  // namespace bd::skin
