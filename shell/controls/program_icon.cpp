#include "shell/controls/program_icon.h"

#include <QImage>
#include <QPixmap>

#include "skin/skin_assets.h"

QIcon ProgramIcon() {
    InitSkinAssets();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Read now: the window system takes every size at once.
        const QImage image(QStringLiteral(":/skin/icon/%1.png").arg(size));
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}
