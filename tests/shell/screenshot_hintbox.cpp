// Both hint boxes and the controls' sample layout at 100 % and 200 %, drawn
// onto one picture (and each on its own beside it). Run through
// `scripts/screenshot hintbox`.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_process.h"
#include "shell/anim_layout.h"
#include "shell/error_hint_ui.h"
#include "shell/head_icon_ui.h"
#include "skin/skin_assets.h"

namespace {

// Window for the controls' sample layout. The layout supplies the container demoHeads, and
// InitWindow fills it with two head icons, one for each picture name listed there.
class Sample : public bd::skin::WindowImplBase {
public:
    QString GetSkinFile() override { return QStringLiteral("ControlsDemo.xml"); }
    void InitWindow() override {
        auto* heads =
            dynamic_cast<bd::skin::CContainerUI*>(FindControl(QStringLiteral("demoHeads")));
        if (heads == nullptr) {
            // A layout without such a container is still shown and pictured, just without the
            // heads.
            return;
        }
        for (const char* picture : {"DefaultHead.png", "Head\\100_1.png"}) {
            auto* head = new CHeadIconUI;
            head->SetFixedWidth(70);
            head->SetFixedHeight(70);
            head->SetAttribute(QStringLiteral("autopencolor"), QStringLiteral("true"));
            head->SetHeadImage(QString::fromLatin1(picture));
            heads->Add(head);
        }
    }
};

// The window drawn over a light grey page, as a desktop would show it.
QImage Picture(QWidget& window) {
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(QColor(0xEE, 0xEE, 0xEE));
    // DrawChildren alone leaves out the window's own background, so the grey stays visible
    // wherever nothing is painted.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Builds one hint box, shows it and returns its picture. The box is local, so it is gone before
// the next one is built. A null image tells main that Create failed.
QImage Box(const char* layout, const QString& text, int kind) {
    CErrorHintUI box({});
    box.SetSkinFile(QString::fromLatin1(layout));
    box.SetParams(kind, 0, 0, false, text);
    if (!box.Create(nullptr, QStringLiteral("HintWnd"), 0, 0)) {
        return {};
    }
    box.ShowWindow();
    (void)QTest::qWaitForWindowExposed(&box);
    // Exposure only means that the window is on the screen. The extra wait runs the event loop, so
    // pending layout and paint events are handled before the picture is taken.
    QTest::qWait(100);
    return Picture(box);
}

}  // namespace

int main(int argc, char** argv) {
    bd::skin::PrepareSkinProcess();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: screenshot-hintbox OUTPUT.png\n", stderr);
        return 2;
    }
    InitSkinAssets();
    const QFileInfo out(QString::fromLocal8Bit(argv[1]));
    std::vector<std::pair<QString, QImage>> shots;
    for (int dpi : {96, 192}) {
        // Both lambdas capture dpi by value because the providers stay installed after this pass
        // of the loop has ended.
        bd::skin::SetDpiProvider([dpi] { return dpi; });
        // A screen just large enough for the panels, so the pictures stay small.
        bd::skin::SetScreenProvider(
            [dpi] { return QRect(0, 0, bd::skin::Scale(640, dpi), bd::skin::Scale(440, dpi)); });
        // 96 gives "100" and 192 gives "200". Multiplying first matters for steps in between: 144
        // gives 150, while 144 / 96 * 100 would give 100 in integers.
        const QString percent = QString::number(dpi * 100 / 96);
        shots.emplace_back(QStringLiteral("error-") + percent,
                           Box("ErrorUI.xml", QStringLiteral("网络错误，请检查网络后重试"), 0));
        shots.emplace_back(QStringLiteral("warning-") + percent,
                           Box("WarningUI.xml", QStringLiteral("确定关闭？"), 2));
        Sample sample;
        if (sample.Create(nullptr, QStringLiteral("sample"), 0, 0)) {
            sample.ShowWindow();
            (void)QTest::qWaitForWindowExposed(&sample);
            QTest::qWait(100);
            shots.emplace_back(QStringLiteral("controls-") + percent, Picture(sample));
        }
    }
    int width = 0;
    int height = 0;
    for (const auto& [name, image] : shots) {
        // The first null picture ends the run before the sheet is written, though the pictures
        // ahead of it are already saved.
        if (image.isNull()) {
            std::fprintf(stderr, "screenshot-hintbox: %s could not be built\n", qPrintable(name));
            return 1;
        }
        image.save(
            out.dir().filePath(out.completeBaseName() + u'-' + name + QStringLiteral(".png")),
            "PNG");
        width = std::max(width, image.width());
        // The gap is added below the last picture too: heights of 100 and 200 make a sheet 332
        // high.
        height += image.height() + 16;
    }
    QImage all(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the gaps and the space beside narrower pictures need
    // this fill.
    all.fill(Qt::white);
    QPainter painter(&all);
    int y = 0;
    for (const auto& shot : shots) {
        painter.drawImage(0, y, shot.second);
        y += shot.second.height() + 16;
    }
    painter.end();
    return all.save(out.filePath(), "PNG") ? 0 : 1;
}
