#include "tests/shell/screenshot_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace bdtest {

namespace {
constexpr int kGap = 16;
}

QImage Picture(QWidget& window, const QColor& page) {
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(page);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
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
