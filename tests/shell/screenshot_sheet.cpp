/*
 * Puts a patterned desk on the screen, grabs windows shown above it and writes the pictures out. A
 * Desk has to be shown before the windows to be pictured, so that they lie over its pattern.
 * ScreenPicture reads the screen itself, not the widget, and so catches what shines through.
 * SaveSheet then makes two passes over the shots: one to save and measure, one to stack them.
 */
#include "tests/shell/screenshot_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace bdtest {

namespace {
constexpr int kGap = 16;
}

Desk::Desk() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Promises Qt that paintEvent covers every pixel, which its fillRect over the whole rect does.
    // Without that fill, old pixels could remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    show();
    (void)QTest::qWaitForWindowExposed(this);
}

void Desk::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xD8, 0xE2, 0xEE));
    // Diagonal stripes and a line of text every so often: enough to see
    // where a window lets the desk through, and whether it dims it.
    p.setPen(QPen(QColor(0xB4, 0xC4, 0xD8), 12));
    // Each stripe moves right by the window's height on its way up, so the first must start that
    // far left to cover the upper left corner.
    for (int x = -height(); x < width(); x += 48) {
        p.drawLine(x, height(), x + height(), 0);
    }
    p.setPen(QColor(0x40, 0x50, 0x68));
    QFont font = p.font();
    font.setPixelSize(18);
    p.setFont(font);
    for (int y = 40; y < height(); y += 120) {
        for (int x = 20; x < width(); x += 260) {
            p.drawText(x, y, QStringLiteral("桌面 desktop"));
        }
    }
}

QImage ScreenPicture(QWidget& window) {
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(300);
    const QRect r = window.geometry();
    // Window id 0 grabs from the whole screen, hence the rectangle in screen coordinates.
    return window.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

int SaveSheet(const QString& program, const QString& output, const Shots& shots) {
    const QFileInfo out(output);
    int width = 0;
    int height = 0;
    for (const auto& [name, image] : shots) {
        if (image.isNull()) {
            std::fprintf(stderr, "%s: %s could not be built\n", qPrintable(program),
                         qPrintable(name));
            return 1;
        }
        image.save(
            out.dir().filePath(out.completeBaseName() + u'-' + name + QStringLiteral(".png")),
            "PNG");
        width = std::max(width, image.width());
        height += image.height() + kGap;
    }
    QImage all(width, height, QImage::Format_ARGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    int y = 0;
    for (const auto& shot : shots) {
        painter.drawImage(0, y, shot.second);
        y += shot.second.height() + kGap;
    }
    painter.end();
    return all.save(out.filePath(), "PNG") ? 0 : 1;
}

}  // namespace bdtest
