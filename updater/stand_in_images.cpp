#include "updater/stand_in_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace bd::updater {
namespace {

// An upward arrow into a tray, centred on (cx, cy), `size` across.
void DrawUpdateMark(QPainter& painter, double cx, double cy, double size, const QColor& colour) {
    QPen pen(colour, size * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double h = size / 2;
    painter.drawLine(QPointF(cx, cy + h * 0.35), QPointF(cx, cy - h * 0.75));
    QPainterPath head;
    head.moveTo(cx - h * 0.45, cy - h * 0.3);
    head.lineTo(cx, cy - h * 0.75);
    head.lineTo(cx + h * 0.45, cy - h * 0.3);
    painter.drawPath(head);
    QPainterPath tray;
    tray.moveTo(cx - h * 0.8, cy + h * 0.2);
    tray.lineTo(cx - h * 0.8, cy + h * 0.75);
    tray.lineTo(cx + h * 0.8, cy + h * 0.75);
    tray.lineTo(cx + h * 0.8, cy + h * 0.2);
    painter.drawPath(tray);
}

QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, QColor(0, 122, 204));
    gradient.setColorAt(1, QColor(74, 185, 228));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    DrawUpdateMark(painter, size / 2.0, size / 2.0, size * 0.62, Qt::white);
    return pixmap;
}

}  // namespace

QPixmap UpdaterPicture(int dpi) {
    // Drawn at the window's scale, so that it stays sharp at any DPI.
    QPixmap pixmap(139 * dpi / 96, 263 * dpi / 96);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dpi / 96.0, dpi / 96.0);
    QLinearGradient gradient(0, 0, 0, 263);
    gradient.setColorAt(0, QColor(0, 94, 170));
    gradient.setColorAt(1, QColor(0, 150, 214));
    painter.fillRect(QRect(0, 0, 139, 263), gradient);
    // Soft rings behind the mark.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int r = 30; r <= 90; r += 20) {
        painter.drawEllipse(QPointF(69.5, 110), r, r);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(QPointF(69.5, 110), 36, 36);
    DrawUpdateMark(painter, 69.5, 110, 42, QColor(0, 122, 204));
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 190, 139, 24), Qt::AlignCenter, QStringLiteral("Brightdesk"));
    font.setPixelSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(QRect(0, 214, 139, 18), Qt::AlignCenter, QStringLiteral("Update"));
    return pixmap;
}

QIcon UpdaterIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(IconPixmap(size));
    }
    return icon;
}

}  // namespace bd::updater
