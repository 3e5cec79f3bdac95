// shell/app: the program. main(), the application object with its start-up
// steps, the crash set-up and the hidden companion window.
//
// The main program's application object: it prepares the process (single
// instance, crash reporting, close listener), creates the hidden companion
// window and runs the hidden main dialog, inside whose modal run the whole
// lesson happens, then tidies up. The web module with the browser environment
// and the upload of earlier crash reports start once the login window is on
// screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/dispatch.h"
#include "browser/main_window.h"
#include "platform/sys/close_listener.h"
#include "platform/sys/instance_lock.h"
#include "shell/app/crash_setup.h"
#include "shell/app/web_module_loader.h"
#include "shell/dialog/main_dlg_services.h"

class CKestrelroomBrotherDlg;
class CKestrelroomDlg;

struct AppOptions {
    // The single-instance lock and the title the close request finds us by.
    std::string instanceName = "Brightdesk.exe";
    std::string windowTitle = "Brightdesk";
    // The web module (WebModuleFile(DefaultWebModulePath()) in the program);
    // none: no browser environment (tests of the start-up alone).
    WebModuleSource webModule;
    // Installs the crash reporter; the reason in `error` when it cannot.
    std::function<CrashReporterStart(std::string& error)> installCrashReporter;
    // Sends the reports of earlier runs, once the login window is on screen.
    std::function<void()> startCrashUpload;
    std::function<void()> removeCrashReporter;
    // The main dialog's services (DefaultMainDlgServices when unset).
    std::function<MainDlgServices()> dialogServices;
    // Runs once the main dialog exists, before its modal run (tests).
    std::function<void(CKestrelroomDlg&)> onDialogCreated;
};

class CKestrelroomApp {
public:
    explicit CKestrelroomApp(AppOptions options = {});
    ~CKestrelroomApp();
    CKestrelroomApp(const CKestrelroomApp&) = delete;
    CKestrelroomApp& operator=(const CKestrelroomApp&) = delete;

    // The whole run; false in every path that reaches the end (the caller
    // then calls ExitInstance). `arguments` holds the program's path first.
    bool InitInstance(const std::vector<std::string>& arguments);
    int ExitInstance();

    // What the start-up got to.
    bool instanceLockHeld() const { return lock_.held(); }
    bool dialogRan() const { return dialogRan_; }
    bool runtimeInitialized() const { return runtimeInitialized_; }
    const std::string& socketPath() const { return listener_.socketPath(); }

private:
    // The dialog's services with the web module's windows and cookie visit,
    // and the start-up work that waits for the login window: the browser
    // environment and the crash-report upload.
    MainDlgServices WithDeferredStart(MainDlgServices services);
    // The module with its browser environment started; null without.
    IWebModule* StartBrowserRuntime();
    // What a page that cannot open without the module says.
    void TellNoBrowser(const HintBoxService& hintBox);

    AppOptions options_;
    WebModuleLoader webModule_;
    MessagePoster mainWindowPoster_;
    bd::sys::InstanceLock lock_;
    std::unique_ptr<CImpIDispatch> dispatch_;
    bd::sys::CloseRequestListener listener_;
    // The close requests, answered when the program has ended.
    std::vector<bd::sys::CloseAnswer> closeAnswers_;
    bool runtimeInitialized_ = false;
    bool crashReporterInstalled_ = false;
    bool dialogRan_ = false;
    CKestrelroomDlg* dialog_ = nullptr;
};
