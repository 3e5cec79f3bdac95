#include "browser/browser_switches.h"

#include "platform/sys/debug_output.h"
#include "platform/web/web_process.h"

void OnBeforeCommandLineProcessing(const std::string& processType, QStringList* commandLine) {
    if (!processType.empty() || !commandLine) {
        return;
    }
    // The plug-in switches of the original have no meaning here (no plug-ins).
    commandLine->append(QStringLiteral("--no-proxy-server"));
    bd::sys::DebugOutput("ok...........\r\n");
}

void PrepareBrowserProcess() {
    QStringList switches;
    OnBeforeCommandLineProcessing({}, &switches);
    bd::web::PrepareProcess(switches);
}
