// The updater's window with sample content at 40 %, saved as a picture.
// Run through `scripts/screenshot updater`.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "updater/update_dialog.h"

namespace {

// No notification area is needed for the picture.
class NoTray : public bd::updater::IUpdaterTray {
public:
    bool IsAvailable() const override { return true; }
    void Add(const QIcon&, const QString&) override {}
    void SetTip(const QString&) override {}
    void ShowBalloon(const QString&, const QString&, int) override {}
    void Remove() override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: screenshot-updater OUTPUT.png\n", stderr);
        return 2;
    }
    const std::string package =
        (std::filesystem::temp_directory_path() / "screenshot-updater.part").string();
    // 4 << 20 is 4194304 bytes, 4 MiB. The temporary stream is closed at the end of the statement,
    // so the file has its full size before the dialog is told about it.
    std::ofstream(package, std::ios::binary | std::ios::trunc) << std::string(4 << 20, '\0');

    bd::updater::UpdateJob job;
    job.serverVersion = u"2.1.7.30012";
    job.message =
        u"1. 新增课堂互动：随机点名与抢答结果可直接投屏。\n"
        u"2. 优化课件加载速度，弱网环境下更加稳定。\n"
        u"3. 修复部分情况下登录二维码无法刷新的问题。\n"
        u"4. 修复已知问题，提升整体稳定性。";
    NoTray tray;
    bd::updater::CtwUpdateDlg dialog(job, tray, nullptr);
    dialog.OnInitDialog();
    // The announced length is 6 MiB plus one byte, as for a resumed download: 4 MiB present out of
    // 10 gives the 40 %.
    dialog.OnDownloadBegin(u"6291457", package);  // 4 MiB of 10 MiB
    dialog.OnTimer();
    dialog.OnShowWindow();

    // Stays a failure unless the picture is really saved.
    int status = 1;
    // Half a second in the event loop lets the window appear and paint before it is grabbed.
    QTimer::singleShot(500, [&] {
        QPixmap shot = dialog.screen()->grabWindow(dialog.winId());
        status = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        app.quit();
    });
    app.exec();
    // Only after the loop has ended, so the package exists for as long as the dialog is on show.
    std::filesystem::remove(package);
    return status;
}
