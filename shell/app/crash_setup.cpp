#include "shell/app/crash_setup.h"

#include "common/service_settings.h"
#include "platform/sys/text_convert.h"

int CrashCallback(bd::crash::CR_CRASH_CALLBACK_INFOW* info) {
    (void)info;
    return bd::crash::kCrashCallbackDoDefault;
}

CrashReporterStart InstallCrashReporter(std::string& error) {
    using namespace bd::crash;
    const auto settings = CurrentServiceSettings();
    // Only the upload is used; without a collection server reports stay here.
    const std::wstring url = settings->crashServer.empty()
                                 ? std::wstring()
                                 : Utf8ToWide(settings->crashServer + kCrashUploadPath);
    const std::wstring caFile = Utf8ToWide(settings->caFile);
    const std::wstring mailTo = Utf8ToWide(settings->crashMailTo);
    const std::wstring privacyPolicy = Utf8ToWide(settings->crashPrivacyPolicy);
    CR_INSTALL_INFOW info;
    info.pszAppName = L"Brightdesk";
    info.pszAppVersion = L"2.1.6.20855";
    info.pszEmailTo = mailTo.c_str();
    info.pszEmailSubject = L"Kestrelroom Error Report";
    info.pszUrl = url.empty() ? nullptr : url.c_str();
    info.uPriorities[0] = 1;
    // Earlier reports go out once the login window is on screen (SendCrashReports).
    info.dwFlags =
        kCrashAllHandlers | kCrashBinaryUpload | kCrashRestartApp | kCrashQueuedUploadLater;
    info.pszPrivacyPolicyURL = privacyPolicy.c_str();
    info.pszRestartCmdLine = L"/restart";
    info.pszCaFile = caFile.empty() ? nullptr : caFile.c_str();
    if (const int result = crInstallW(&info); result != 0) {
        wchar_t reason[512] = {};
        crGetLastErrorMsgW(reason, 512);
        error = WideToUtf8(reason);
        return result == kCrashNoReportFolder ? CrashReporterStart::WithoutReports
                                              : CrashReporterStart::Failed;
    }
    crSetCrashCallbackW(CrashCallback, nullptr);
    crAddFile2W(L"log.txt", nullptr, L"log.file", kCrashFileCopyAtCrash);
    crAddScreenshot2(0, 0);
    crAddPropertyW(L"VideoCard", L"nVidia GeForce 8600 GTS");
    return CrashReporterStart::Installed;
}

void SendCrashReports() {
    bd::crash::crSendQueuedReports();
}

void RemoveCrashReporter() {
    bd::crash::crUninstall();
}
