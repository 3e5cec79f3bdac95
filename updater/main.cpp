// BrightdeskUpdate: checks the apps server for a newer Brightdesk, downloads
// it with resumption and hands over to its installer. "UPDATE" as the only
// argument reports every outcome; anything else checks silently.
#include <unistd.h>

#include <QApplication>
#include <cstdio>

#include "platform/app/qt_translations.h"
#include "platform/skinui/skin_process.h"
#include "platform/sys/debug_output.h"
#include "updater/update_app.h"
#include "updater/update_check.h"
#include "updater/updater_settings.h"

int main(int argc, char** argv) {
    bd::skin::PrepareSkinProcess();
    QApplication app(argc, argv);
    bd::app::LoadQtTranslations();
    bd::sys::SetDebugOutputEnabled(true);
    auto& job = bd::updater::TheUpdateJob();
    {
        bd::updater::CtwUpdateApp updater(
            job, bd::updater::LoadUpdaterSettings(bd::updater::GetAppDirectory()), {});
        if (updater.InitInstance(bd::updater::JoinCommandLine(argc, argv))) {
            updater.Run();
        }
        if (!updater.ExitInstance()) {
            // The worker is stuck inside a call; nothing may run down under it.
            std::fflush(nullptr);
            _exit(0);
        }
    }
    return 0;
}
