// The toolbar (with its activity group open, and folded) and a page window
// without a page, at 100 % and 200 %, on one picture. Run through
// `scripts/screenshot pagewindow`.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <vector>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_process.h"
#include "shell/float_frame_wnd.h"
#include "skin/skin_assets.h"

namespace {

// Draws the window's children over a blue-grey fill. The window's own background is not drawn, so
// the fill shows through where nothing is painted.
QImage Picture(QWidget& window) {
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(QColor(0x9A, 0xA5, 0xB5));
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Takes one picture of a fresh frame: create, show, apply `step`, draw. Returns a null image when
// Create fails, in which case `step` never runs.
QImage Shot(int pageId, const char* layout, const std::function<void(CFloatFrameWnd&)>& step) {
    CFloatFrameWnd window;
    window.SetSkinFile(QString::fromLatin1(layout));
    window.SetPageId(pageId, false);
    if (!window.Create(nullptr, QStringLiteral("shot"), 0, 0)) {
        return {};
    }
    window.ShowFrame(true, false);
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(50);
    // The step runs on a window that is already exposed, and the wait after it lets the events it
    // caused be handled before the drawing.
    step(window);
    QTest::qWait(100);
    return Picture(window);
}

// Activates a button from code, without mouse events. If no control has that name, or it is not a
// button, nothing happens and the picture shows the window as it was.
void Press(CFloatFrameWnd& window, const char* name) {
    if (auto* b =
            dynamic_cast<bd::skin::CButtonUI*>(window.FindControl(QString::fromLatin1(name)))) {
        b->Activate();
    }
}

}  // namespace

int main(int argc, char** argv) {
    bd::skin::PrepareSkinProcess();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: screenshot-pagewindow OUTPUT.png\n", stderr);
        return 2;
    }
    InitSkinAssets();
    // Set before the first window is created, so that a frame reading CurrentUser while it is
    // built finds a user.
    CurrentUser.Replace({7, L"王老师"});
    const QFileInfo out(QString::fromLocal8Bit(argv[1]));
    std::vector<std::pair<QString, QImage>> shots;
    for (int dpi : {96, 192}) {
        bd::skin::SetDpiProvider([dpi] { return dpi; });
        const QString percent = QString::number(dpi * 100 / 96);
        // SetPageId takes an int, so the message constants used as page ids are cast. Both toolbar
        // pictures share this id and differ in the button pressed.
        const int toolbar = static_cast<int>(WM_OPEN_TOOLBAR);
        shots.emplace_back(QStringLiteral("toolbar-") + percent,
                           Shot(toolbar, "Kestrelroom.xml",
                                [](CFloatFrameWnd& w) { Press(w, "InteractAnimaBtn"); }));
        // Shot builds a new window for each call, so the group opened for the picture before is
        // not carried over into this one.
        shots.emplace_back(QStringLiteral("toolbar-folded-") + percent,
                           Shot(toolbar, "Kestrelroom.xml",
                                [](CFloatFrameWnd& w) { Press(w, "minMainLayoutBtn"); }));
        shots.emplace_back(
            QStringLiteral("page-") + percent,
            Shot(static_cast<int>(WM_CLASS_END), "ContentFrame.xml", [](CFloatFrameWnd& w) {
                w.SetTitle(L"课堂");
                // Half the size each way, so a frame of 1200 by 800 is pictured at 600 by 400.
                w.resize(w.size() / 2);
            }));
    }
    int width = 0;
    int height = 0;
    for (const auto& [name, image] : shots) {
        // Checked before saving and measuring, as a null picture has neither content nor size. The
        // program then ends with 1 and writes no sheet.
        if (image.isNull()) {
            std::fprintf(stderr, "screenshot-pagewindow: %s could not be built\n",
                         qPrintable(name));
            return 1;
        }
        image.save(
            out.dir().filePath(out.completeBaseName() + u'-' + name + QStringLiteral(".png")),
            "PNG");
        width = std::max(width, image.width());
        height += image.height() + 16;
    }
    QImage all(width, height, QImage::Format_ARGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    int y = 0;
    for (const auto& shot : shots) {
        painter.drawImage(0, y, shot.second);
        // Advances by the same amount as was summed for the sheet's height, so the last picture
        // still fits.
        y += shot.second.height() + 16;
    }
    painter.end();
    return all.save(out.filePath(), "PNG") ? 0 : 1;
}
