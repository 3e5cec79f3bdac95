// Drawing helpers of the skin library: image descriptions (with DPI folders,
// source and dest rectangles, nine-slice corners, hole and fade), colour
// fills, text with the window's fonts (always opaque), and snapshots of a
// control.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

namespace bd::skin {

class CPaintManagerUI;
class CControlUI;

class CRenderEngine {
public:
    // Draws `desc` over `controlRect`; false when the image is missing.
    static bool DrawImage(QPainter& painter, const CPaintManagerUI* manager,
                          const QRect& controlRect, const QString& desc);
    // Draws an image loaded already: dest (device pixels) from source with
    // nine-slice corners (source corners in image pixels, target corners in
    // device pixels).
    static void DrawImagePart(QPainter& painter, const QImage& image, const QRect& dest,
                              const QRect& source, const QMargins& sourceCorner,
                              const QMargins& destCorner, bool hole, int fade);
    static void DrawColor(QPainter& painter, const QRect& rect, std::uint32_t argb);
    // `style` is a set of TextAlign flags.
    static void DrawText(QPainter& painter, const CPaintManagerUI* manager, const QRect& rect,
                         const QString& text, std::uint32_t argb, int font, unsigned style);
    // The control and its children as painted now, in a premultiplied ARGB
    // image of the rectangle's size (window coordinates; an empty rectangle
    // means the control's own).
    static QImage GenerateBitmap(CPaintManagerUI* manager, CControlUI* control,
                                 const QRect& rect = QRect());
};

}  // namespace bd::skin
