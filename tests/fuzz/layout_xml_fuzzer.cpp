// libFuzzer target: a layout file as the skin library reads it: the XML, the
// window's attributes and every control's attribute values, at one of the DPI
// steps (the first byte picks it), laid out and painted on Qt's offscreen
// platform.
#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/skinui/control.h"
#include "platform/skinui/dialog_builder.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/skin_resources.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    // No images: names in the layout find nothing, as a missing file would.
    bd::skin::SkinResources::SetRoot(QString::fromStdString(bdfuzz::WorkFolder()));
    bd::skin::SetScreenProvider([] { return QRect(0, 0, 1280, 800); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int dpi = 96 + 24 * (data[0] % 5);
    bd::skin::SetDpiProvider([dpi] { return dpi; });
    QWidget window;
    window.resize(400, 300);
    bd::skin::CPaintManagerUI manager;
    manager.Init(&window);
    manager.SetDPI(dpi);
    bd::skin::CDialogBuilder builder;
    bd::skin::CControlUI* root = builder.CreateFromXml(
        QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1)), nullptr,
        &manager);
    if (root != nullptr && manager.AttachDialog(root)) {
        manager.LayoutNow();
        // The window takes whatever size the layout asks for; painting is
        // looked at on a screen's worth of it.
        window.resize(window.size().boundedTo(QSize(1280, 800)));
        window.grab();
    }
    manager.Shutdown();
    return 0;
}
