// The toolbar (with its activity group open, and folded) and a page window
// without a page, at 100 % and 200 %, as the screen shows them over a desk,
// on one picture. Run through `scripts/screenshot pagewindow`.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <functional>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_process.h"
#include "shell/page_window/float_frame_wnd.h"
#include "skin/skin_assets.h"
#include "tests/shell/screenshot_sheet.h"

namespace {

// Creates a window of its own for each picture, applies the step once it is shown and returns what
// the screen then holds. The layout and page id are set before Create. A window that cannot be
// created gives a null image.
QImage Shot(int pageId, const char* layout, const std::function<void(CFloatFrameWnd&)>& step) {
    CFloatFrameWnd window;
    window.SetSkinFile(QString::fromLatin1(layout));
    window.SetPageId(pageId, false);
    if (!window.Create(nullptr, QStringLiteral("shot"), 0, 0)) {
        return {};
    }
    window.ShowFrame(true, false);
    (void)QTest::qWaitForWindowExposed(&window);
    // The toolbar folds its groups shortly after it is shown. Without this pause, that could undo
    // a group opened by the step.
    QTest::qWait(50);
    step(window);
    return bdtest::ScreenPicture(window);
}

// A name that is missing or is not a button is passed over silently, and the picture then shows
// the window unpressed.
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
    CurrentUser.Replace({7, L"王老师"});
    // Has to live through all the shots, since it shows through wherever the toolbar draws
    // nothing.
    bdtest::Desk desk;
    const QString output = QString::fromLocal8Bit(argv[1]);
    bdtest::Shots shots;
    for (int dpi : {96, 192}) {
        // Replaced before the round's windows are created. The lambda holds dpi by value because
        // the provider stays installed after the loop variable is gone. The names get 100 for 96
        // and 200 for 192.
        bd::skin::SetDpiProvider([dpi] { return dpi; });
        const QString percent = QString::number(dpi * 100 / 96);
        const int toolbar = static_cast<int>(WM_OPEN_TOOLBAR);
        shots.emplace_back(QStringLiteral("toolbar-") + percent,
                           Shot(toolbar, "Kestrelroom.xml",
                                [](CFloatFrameWnd& w) { Press(w, "InteractAnimaBtn"); }));
        shots.emplace_back(QStringLiteral("toolbar-folded-") + percent,
                           Shot(toolbar, "Kestrelroom.xml",
                                [](CFloatFrameWnd& w) { Press(w, "minMainLayoutBtn"); }));
        shots.emplace_back(
            QStringLiteral("page-") + percent,
            Shot(static_cast<int>(WM_CLASS_END), "ContentFrame.xml", [](CFloatFrameWnd& w) {
                w.SetTitle(L"课堂");
                w.resize(w.size() / 2);
            }));
    }
    return bdtest::SaveSheet(QStringLiteral("screenshot-pagewindow"), output, shots);
}
