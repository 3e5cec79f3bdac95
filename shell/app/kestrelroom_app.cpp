#include "shell/app/kestrelroom_app.h"

#include <cstdio>

#include "common/server_interface.h"
#include "common/service_settings.h"
#include "platform/app/messages.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "shell/app/brother_dlg.h"
#include "shell/app/open_boxes.h"
#include "shell/app/startup_steps.h"
#include "shell/controls/wnd_shadow.h"
#include "shell/dialog/configure_ini.h"
#include "shell/dialog/main_dlg.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/hint_box/hint_box.h"
#include "skin/skin_assets.h"

CKestrelroomApp::CKestrelroomApp(AppOptions options)
    : options_(std::move(options)), webModule_(options_.webModule) {}

CKestrelroomApp::~CKestrelroomApp() {
    ExitInstance();
}

bool CKestrelroomApp::InitInstance(const std::vector<std::string>& arguments) {
    // The start-up's own debug lines follow the switch the dialog reads too.
    bd::sys::SetDebugOutputEnabled(configure::Debug() != 0);
    InitSkinAssets();
    CWndShadow::RegisterShadowClass(nullptr);
    AddFirewallRule();
    // A second instance ends here, silently, before anything else starts.
    switch (lock_.Acquire(options_.instanceName)) {
        case bd::sys::InstanceLock::Result::Acquired:
            break;
        case bd::sys::InstanceLock::Result::HeldElsewhere:
            return false;
        case bd::sys::InstanceLock::Result::Unavailable:
            // No lock to be had is no other instance.
            bd::sys::DebugOutput("InitInstance() | no single-instance lock\r\n");
            break;
    }
    dispatch_ = std::make_unique<CImpIDispatch>([this](int) {
        if (dialog_ != nullptr) {
            dialog_->Post(bd::app::WM_CLOSE);
        }
    });
    DisableProxyAutoDetect();
    if (options_.installCrashReporter) {
        std::string error;
        switch (options_.installCrashReporter(error)) {
            case CrashReporterStart::Installed:
                crashReporterInstalled_ = true;
                break;
            case CrashReporterStart::WithoutReports:
                // A program folder the teacher may not write: the program
                // works all the same, only without crash reports.
                bd::sys::DebugPrintf("InitInstance() | no crash reports: %s\r\n", error.c_str());
                break;
            case CrashReporterStart::Failed:
                std::printf("%s\n", error.c_str());
                bd::sys::DebugPrintf("%s\n", error.c_str());
                return false;
        }
    }
    // The close question's agreement ends the class through the web client.
    CHintBox::SetDefaultClassEndRequest(
        [](std::wstring ctid, std::wstring courseId, std::wstring classId, int screenType) {
            return CServerInterface::GetInstance().QuestFinishedClass(ctid, courseId, classId,
                                                                      screenType);
        });

    const LaunchArgument launch = ReadLaunchArgument(arguments);
    auto companion = std::make_unique<CKestrelroomBrotherDlg>();
    {
        CKestrelroomDlg dialog(
            Utf8ToWide(launch.text), companion.get(), launch.given,
            WithDeferredStart(options_.dialogServices ? options_.dialogServices()
                                                      : DefaultMainDlgServices()));
        dialog_ = &dialog;
        const bd::app::Handle handle = dialog.handle();
        // The browsers' way to the dialog, handed to the web module when it comes.
        mainWindowPoster_ = [handle](unsigned id, uintptr_t wParam, intptr_t lParam) {
            bd::app::PostMessage(handle, id, wParam, lParam);
        };
        // The updater's close request ends the boxes on screen as their cancel
        // would and runs the ordinary close path; it is answered once the
        // program really ends (ExitInstance), within the updater's wait.
        listener_.SetCloseHandler([this, &dialog](bd::sys::CloseAnswer answer) {
            closeAnswers_.push_back(std::move(answer));
            EndOpenBoxes();
            dialog.Post(bd::app::WM_CLOSE);
        });
        if (!listener_.Listen(options_.windowTitle)) {
            bd::sys::DebugOutput("InitInstance() | no close listener\r\n");
        }
        if (options_.onDialogCreated) {
            options_.onDialogCreated(dialog);
        }
        dialogRan_ = true;
        dialog.DoModal();
        listener_.Stop();
        AllowBoxesAgain();
        mainWindowPoster_ = {};
        if (runtimeInitialized_) {
            webModule_.Get()->SetMainWindowPoster({});
        }
        dialog_ = nullptr;
    }
    companion.reset();
    return false;
}

MainDlgServices CKestrelroomApp::WithDeferredStart(MainDlgServices services) {
    // The browser environment starts once the login window is on screen, or
    // at once for whatever needs it sooner: a page window or a cookie visit.
    // The windows and the visit are the module's, unless the services bring
    // their own.
    if (options_.webModule) {
        services.newPageFrame = [this, own = services.newPageFrame, hintBox = services.hintBox](
                                    CKestrelroomDlg& dialog) -> std::shared_ptr<IPageFrame> {
            IWebModule* web = StartBrowserRuntime();
            if (own) {
                return own(dialog);
            }
            if (web == nullptr) {
                TellNoBrowser(hintBox);
                return nullptr;
            }
            return web->NewPageFrame(&dialog);
        };
        services.visitCookies = [this, own = services.visitCookies](
                                    const std::string& url, int kind,
                                    CCookieVisitorDelegate* delegate) {
            IWebModule* web = StartBrowserRuntime();
            if (own) {
                return own(url, kind, delegate);
            }
            return web != nullptr && web->VisitCookies(url, kind, delegate);
        };
    }
    auto inner = std::move(services.startDeferred);
    services.startDeferred = [this, inner] {
        if (inner) {
            inner();
        }
        StartBrowserRuntime();
        if (crashReporterInstalled_ && options_.startCrashUpload) {
            options_.startCrashUpload();
        }
    };
    return services;
}

IWebModule* CKestrelroomApp::StartBrowserRuntime() {
    IWebModule* web = webModule_.Get();
    if (!runtimeInitialized_ && web != nullptr) {
        web->SetMainWindowPoster(mainWindowPoster_);
        runtimeInitialized_ = web->StartBrowser(*CurrentServiceSettings());
    }
    return runtimeInitialized_ ? web : nullptr;
}

void CKestrelroomApp::TellNoBrowser(const HintBoxService& hintBox) {
    bd::sys::DebugPrintf("CreateContentWnd() | no browser: %s\r\n", webModule_.error().c_str());
    if (hintBox) {
        hintBox(nullptr, QStringLiteral("ErrorUI.xml"), QStringLiteral("创建网页失败！"), 0, 0,
                false, 0);
    }
}

int CKestrelroomApp::ExitInstance() {
    if (runtimeInitialized_) {
        webModule_.Get()->StopBrowser();
    }
    runtimeInitialized_ = false;
    dispatch_.reset();
    if (crashReporterInstalled_ && options_.removeCrashReporter) {
        options_.removeCrashReporter();
    }
    crashReporterInstalled_ = false;
    // Only now is the program really ending: a new one may start, and the
    // updater that asked may hand over.
    lock_.Release();
    for (bd::sys::CloseAnswer& answer : closeAnswers_) {
        answer.Send();
    }
    closeAnswers_.clear();
    return 0;
}
