// The program's icon: a teacher's desk board on the login window's blue,
// drawn for every size a taskbar or a menu asks for.
#include "skin/tools/program_icon.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr double kUnits = 256;  // the drawing's own square

void DrawIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, kUnits, kUnits);
    gradient.setColorAt(0, QColor(0x23, 0x35, 0x8C));
    gradient.setColorAt(1, QColor(0x3F, 0x6B, 0xD8));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 52, 52);
    p.fillPath(tile, gradient);
    // The board, its stand, and a light on it.
    QPainterPath board;
    board.addRoundedRect(QRectF(48, 58, 160, 106), 14, 14);
    p.fillPath(board, Qt::white);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(128, 170), QPointF(128, 198));
    p.drawLine(QPointF(88, 200), QPointF(168, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xA9, 0x3B));
    p.drawEllipse(QPointF(128, 111), 26, 26);
}

}  // namespace

bool DrawProgramIcons(const QString& out, QStringList& files) {
    QDir().mkpath(out + QStringLiteral("/icon"));
    for (int size : kIconSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.scale(size / kUnits, size / kUnits);
            DrawIcon(p);
        }
        const QString relative = QStringLiteral("icon/%1.png").arg(size);
        if (!image.save(out + u'/' + relative, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(relative));
            return false;
        }
        files << relative;
    }
    return true;
}
