/*
 * Draws image descriptions, colours and text for controls, and takes snapshots of a control. An
 * image description is parsed, its file is fetched for the window's DPI step, and its rectangles
 * then follow two scales: those inside the image go by the step of the file found, those on the
 * window by the DPI. Where the painter's settings are changed they are saved and restored, so a
 * caller gets its painter back as it was. No state is kept between calls.
 */
#include "platform/skinui/render_engine.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/image_desc.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/skin_resources.h"

namespace bd::skin {

namespace {
// A length of the 100 % images in the pixels of the image actually found.
int ScaleToStep(int n, int step) {
    // Integer division drops the fraction: 5 at step 125 is 625 / 100 = 6.
    return n * step / 100;
}
// Scales the edges and takes the size from them, so rectangles that touch still touch afterwards.
// Left 3, width 3 at step 125 gives edges 3 and 7, width 4; scaling the width alone would give 3
// and leave a gap before a neighbour that starts at 6.
QRect ScaleToStep(const QRect& r, int step) {
    int l = ScaleToStep(r.left(), step);
    int t = ScaleToStep(r.top(), step);
    int rr = ScaleToStep(r.left() + r.width(), step);
    int b = ScaleToStep(r.top() + r.height(), step);
    return QRect(QPoint(l, t), QSize(rr - l, b - t));
}
QMargins ScaleToStep(const QMargins& m, int step) {
    return {ScaleToStep(m.left(), step), ScaleToStep(m.top(), step), ScaleToStep(m.right(), step),
            ScaleToStep(m.bottom(), step)};
}
}  // namespace

bool CRenderEngine::DrawImage(QPainter& painter, const CPaintManagerUI* manager,
                              const QRect& controlRect, const QString& descText) {
    const ImageDesc desc = ParseImageDesc(descText);
    if (desc.empty()) {
        return false;
    }
    const int dpi = manager != nullptr ? manager->GetDPI() : kBaseDpi;
    int step = 100;
    // `step` comes back as the folder the file was found in, which may be 100 in a window that
    // asked for 150. The source rectangle and corners depend on it.
    const QImage image = manager != nullptr ? manager->GetImage(desc.file, &step)
                                            : SkinResources::LoadImage(desc.file, 100, &step);
    if (image.isNull()) {
        return false;
    }
    QRect dest = controlRect;
    if (desc.dest) {
        // The dest rectangle of a description is relative to the control, at 96 DPI.
        dest = Scale(*desc.dest, dpi).translated(controlRect.topLeft());
    }
    QRect source = image.rect();
    if (desc.source) {
        // Clipped to the image. A source wholly outside it becomes empty, and then nothing is
        // drawn although the result is still true.
        source = ScaleToStep(*desc.source, step).intersected(image.rect());
    }
    // The corner is scaled once for each side: a corner of 4 from a 100 % image in a 144 DPI
    // window is read as 4 image pixels and drawn as 6 device pixels.
    DrawImagePart(painter, image, dest, source, ScaleToStep(desc.corner, step),
                  Scale(desc.corner, dpi), desc.hole, desc.fade);
    return true;
}

void CRenderEngine::DrawImagePart(QPainter& painter, const QImage& image, const QRect& dest,
                                  const QRect& source, const QMargins& sourceCorner,
                                  const QMargins& destCorner, bool hole, int fade) {
    if (dest.isEmpty() || source.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fade < 255) {
        // Multiplies the opacity the painter already has, so a fade of 128 under an opacity of 0.5
        // draws at about 0.25.
        painter.setOpacity(painter.opacity() * fade / 255.0);
    }
    if (sourceCorner.isNull() && destCorner.isNull()) {
        // Without corners the image is one stretched piece, and `hole` has no effect.
        painter.drawImage(dest, image, source);
    } else {
        const NineSlice slice = SliceNine(source, sourceCorner, dest, destCorner);
        for (int k = 0; k < 9; ++k) {
            if (hole && k == 4) {
                continue;
            }
            if (slice.target[k].isEmpty() || slice.source[k].isEmpty()) {
                continue;
            }
            painter.drawImage(slice.target[k], image, slice.source[k]);
        }
    }
    painter.restore();
}

void CRenderEngine::DrawColor(QPainter& painter, const QRect& rect, std::uint32_t argb) {
    if ((argb >> 24) != 0) {
        painter.fillRect(rect, ColourFromArgb(argb));
    }
}

void CRenderEngine::DrawText(QPainter& painter, const CPaintManagerUI* manager, const QRect& rect,
                             const QString& text, std::uint32_t argb, int font, unsigned style) {
    if (text.isEmpty() || rect.isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(manager != nullptr ? manager->GetFont(font) : MakeFont(FontSpec{}, kBaseDpi));
    painter.setPen(OpaqueColour(argb));
    int flags = 0;
    // Centre wins over right, and left is what remains when neither flag is set. Vertically, top
    // wins over bottom and the default is the centre.
    flags |= (style & kAlignHCenter) ? Qt::AlignHCenter
             : (style & kAlignRight) ? Qt::AlignRight
                                     : Qt::AlignLeft;
    flags |= (style & kAlignTop)      ? Qt::AlignTop
             : (style & kAlignBottom) ? Qt::AlignBottom
                                      : Qt::AlignVCenter;
    QString shown = text;
    if (style & kWordBreak) {
        flags |= Qt::TextWordWrap;
    } else {
        flags |= Qt::TextSingleLine;
        if (style & kEndEllipsis) {
            // Measured after setFont, so the cut fits the scaled font. Wrapped text is not
            // shortened.
            shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
        }
    }
    painter.drawText(rect, flags, shown);
    painter.restore();
}

QImage CRenderEngine::GenerateBitmap(CPaintManagerUI*, CControlUI* control, const QRect& rect) {
    if (control == nullptr) {
        return {};
    }
    QRect area = rect.isEmpty() ? control->GetPos() : rect;
    if (area.isEmpty()) {
        return {};
    }
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    // Only what the control paints itself; the window behind it stays out.
    const QPoint offset = area.topLeft() - control->GetPos().topLeft();
    // The region is in the control's own coordinates, hence the offset: a control at (10,20) and a
    // rectangle at (15,20) start the copy at (5,0).
    control->render(&image, QPoint(0, 0), QRegion(QRect(offset, area.size())),
                    QWidget::DrawChildren);
    return image;
}

}  // namespace bd::skin
