// The login window saved as a picture, as the screen shows it over a desk:
// the code entry, or with "account" the account view with a QR code shown.
// Run through `scripts/screenshot login` (or the program itself with a second
// argument).
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "common/app_messages.h"
#include "common/qr_code_image.h"
#include "platform/skinui/skin_process.h"
#include "shell/login/user_login_frame.h"
#include "tests/shell/screenshot_sheet.h"

int main(int argc, char** argv) {
    bd::skin::PrepareSkinProcess();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: screenshot-login OUTPUT.png [account]\n", stderr);
        return 2;
    }
    const bool account = argc > 2 && std::strcmp(argv[2], "account") == 0;
    bdtest::Desk desk;
    CUserLoginFrame window;
    window.SetSkinFile(L"Login.xml");
    if (!window.Create(nullptr, QStringLiteral("登录窗口"), 0, 0)) {
        return 1;
    }
    window.ShowFrame(true, true);
    if (account) {
        window.GetPaintManager().SendNotify(window.FindControl(QStringLiteral("BackToLoginUIBtn")),
                                            bd::skin::kNotifyClick);
        auto* bitmap = new QRCodeBitmap;
        CreateQRCodeByAddress("http://127.0.0.1/qr?id=screenshot", *bitmap);
        window.PostMessage(WM_QR_IMAGE_READY, 0, reinterpret_cast<bd::app::LPARAM>(bitmap));
    }
    int status = 1;
    QTimer::singleShot(700, [&] {
        QPixmap shot =
            window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height());
        status = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}
