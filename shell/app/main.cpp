// Brightdesk: the teacher's client of the classroom service. One argument, a
// JSON object with "userName", "psw" and "fid", prefills the login window.
#include <QApplication>
#include <string>
#include <vector>

#include "browser/browser_switches.h"
#include "common/user_info.h"
#include "platform/app/qt_translations.h"
#include "platform/skinui/skin_process.h"
#include "platform/sys/curl_policy.h"
#include "shell/app/crash_setup.h"
#include "shell/app/kestrelroom_app.h"
#include "shell/app/web_module_loader.h"

int main(int argc, char** argv) {
    CurlGlobalScope curl;
    std::vector<std::string> arguments(argv, argv + argc);
    // The account's password must not stay readable in the process's command line.
    if (argc == 2) {
        WipeLaunchArgument(argv[1]);
    }
    PrepareBrowserProcess();
    bd::skin::PrepareSkinProcess();
    QApplication application(argc, argv);
    bd::app::LoadQtTranslations();
    application.setQuitOnLastWindowClosed(false);
    AppOptions options;
    options.webModule = WebModuleFile(DefaultWebModulePath());
    options.installCrashReporter = InstallCrashReporter;
    options.startCrashUpload = SendCrashReports;
    options.removeCrashReporter = RemoveCrashReporter;
    CKestrelroomApp app(std::move(options));
    app.InitInstance(arguments);
    return app.ExitInstance();
}
