// Both hint boxes and the controls' sample layout at 100 % and 200 %, as the
// screen shows them over a desk, on one picture (and each on its own beside
// it). Run through `scripts/screenshot hintbox`.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_process.h"
#include "shell/controls/anim_layout.h"
#include "shell/controls/head_icon_ui.h"
#include "shell/hint_box/error_hint_ui.h"
#include "skin/skin_assets.h"
#include "tests/shell/screenshot_sheet.h"

namespace {

class Sample : public bd::skin::WindowImplBase {
public:
    QString GetSkinFile() override { return QStringLiteral("ControlsDemo.xml"); }
    void InitWindow() override {
        auto* heads =
            dynamic_cast<bd::skin::CContainerUI*>(FindControl(QStringLiteral("demoHeads")));
        if (heads == nullptr) {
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

QImage Box(const char* layout, const QString& text, int kind) {
    CErrorHintUI box({});
    box.SetSkinFile(QString::fromLatin1(layout));
    box.SetParams(kind, 0, 0, false, text);
    if (!box.Create(nullptr, QStringLiteral("HintWnd"), 0, 0)) {
        return {};
    }
    box.ShowWindow();
    return bdtest::ScreenPicture(box);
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
    bdtest::Desk desk;
    const QString output = QString::fromLocal8Bit(argv[1]);
    bdtest::Shots shots;
    for (int dpi : {96, 192}) {
        bd::skin::SetDpiProvider([dpi] { return dpi; });
        // A screen just large enough for the panels, so the pictures stay small.
        bd::skin::SetScreenProvider(
            [dpi] { return QRect(0, 0, bd::skin::Scale(640, dpi), bd::skin::Scale(440, dpi)); });
        const QString percent = QString::number(dpi * 100 / 96);
        shots.emplace_back(QStringLiteral("error-") + percent,
                           Box("ErrorUI.xml", QStringLiteral("网络错误，请检查网络后重试"), 0));
        shots.emplace_back(QStringLiteral("warning-") + percent,
                           Box("WarningUI.xml", QStringLiteral("确定关闭？"), 2));
        Sample sample;
        if (sample.Create(nullptr, QStringLiteral("sample"), 0, 0)) {
            sample.ShowWindow();
            shots.emplace_back(QStringLiteral("controls-") + percent,
                               bdtest::ScreenPicture(sample));
        }
    }
    return bdtest::SaveSheet(QStringLiteral("screenshot-hintbox"), output, shots);
}
