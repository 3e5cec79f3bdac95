#include "browser/browser_client.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

#include "browser/cookie_transfer.h"
#include "browser/course_url.h"
#include "browser/downloads.h"
#include "browser/error_info_log.h"
#include "browser/load_rules.h"
#include "common/app_messages.h"
#include "common/plain_file_name.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/private_profile.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"

std::string AddressText(const QUrl& url) {
    return url.toEncoded().toStdString();
}

CBrowserClient::CBrowserClient(int interceptMode)
    : interceptMode_(interceptMode), context_(std::make_unique<QObject>()) {}

CBrowserClient::~CBrowserClient() = default;

void CBrowserClient::SetOwnerWindow(OwnerWindow owner, const std::wstring& address, double zoom) {
    owner_ = std::move(owner);
    currentAddress_ = address;
    zoomLevel_ = ZoomLevelFromZoom(zoom);
}

void CBrowserClient::ExecuteScript(const std::wstring& code) {
    const QString script = QString::fromStdWString(code);
    // Pages live on the GUI thread; whatever thread asks, the call goes there.
    QMetaObject::invokeMethod(
        context_.get(),
        [this, script] {
            if (mainBrowser_) {
                mainBrowser_->ExecuteJavaScript(script);
            }
        },
        Qt::QueuedConnection);
}

void CBrowserClient::OnAfterCreated(bd::web::Browser* browser) {
    if (!mainBrowser_) {
        mainBrowser_ = browser;
        mainBrowserId = browser->GetIdentifier();
        if (owner_.post) {
            owner_.post(WM_AFTER_BROSWER_CREATE, 0, reinterpret_cast<intptr_t>(browser));
        }
    }
    if (!currentAddress_.empty()) {
        InjectCookies(WideToUtf8(currentAddress_), CookieList.Copy());
        bd::sys::DebugPrintf("OnAfterCreated | left:%d top:%d width:%d height:%d\r\n",
                             viewRect.left, viewRect.top, viewRect.right - viewRect.left,
                             viewRect.bottom - viewRect.top);
        if (!viewRect.IsEmpty()) {
            browser->MoveTo(QRect(viewRect.left, viewRect.top, viewRect.right - viewRect.left,
                                  viewRect.bottom - viewRect.top));
            browser->SetFocus();
        }
    }
}

bool CBrowserClient::DoClose(bd::web::Browser* browser) {
    (void)browser;
    return false;
}

void CBrowserClient::OnBeforeClose(bd::web::Browser* browser) {
    // A closing popup leaves the main browser alone.
    if (browser == mainBrowser_.data()) {
        mainBrowser_.clear();
    }
}

bool CBrowserClient::OnBeforePopup(bd::web::Browser* browser, const QUrl& target) {
    (void)browser;
    const std::string address = AddressText(target);
    if (address.find(kCloudFileMarker) == std::string::npos) {
        return false;
    }
    InterceptUrl(address);
    return true;
}

void CBrowserClient::InterceptUrl(const std::string& address) {
    std::optional<InterceptJob> job = ClassifyInterceptUrl(interceptMode_, address);
    if (!job) {
        return;
    }
    interceptMode_ = job->mode;
    ParseUrlQuery(job->address, job->key, job->mode);
}

void CBrowserClient::OnLoadStart(bd::web::Browser* browser, const QUrl& url) {
    if (!mainBrowser_) {
        return;
    }
    // The main browser's main frame, whichever browser started loading.
    const std::string address =
        AddressText(browser == mainBrowser_.data() ? url : mainBrowser_->MainFrameUrl());
    if (!IsCourseBeginUrl(address, CurrentServiceSettings()->mainServer)) {
        InterceptUrl(address);
        return;
    }
    if (courseBeginSeen) {
        return;
    }
    CourseContext.With([&](CourseContextRecord& c) { c.courseBeginUrl = AnsiToWide(address); });
    if (delegate) {
        courseBeginSeen = true;
        delegate->OnBrowserNotify(static_cast<int>(WM_LOAD_COOKIES));
    }
}

void CBrowserClient::OnLoadEnd(bd::web::Browser* browser, const QUrl& url, int httpStatusCode) {
    (void)httpStatusCode;
    LoadEndInput input;
    input.address = AddressText(url);
    input.mode = interceptMode_;
    input.pendingAction = pendingAction_;
    CourseContext.With([&](const CourseContextRecord& c) {
        input.courseComplete = !c.courseid.empty() && !c.classid.empty() && !c.ctid.empty();
        input.courseBeginUrl = WideToUtf8(c.courseBeginUrl);
    });
    const LoadEndDecision decision = DecideLoadEnd(input);
    if (decision.showContent) {
        const int third = bd::sys::GetPrivateProfileInt("ConfigInfo", "thirdScreenCkBox", 0,
                                                        bd::sys::ProgramFolder() + "Configure.ini");
        CourseContext.With([&](CourseContextRecord& c) { c.thirdScreenMode = third; });
        bd::sys::DebugOutput("InterceptCurUrl() | show main frame!\r\n");
        if (!PostToMainWindow(WM_SHOW_CONTENT, 0, 0)) {
            return;
        }
    }
    if (decision.consumePending) {
        if (decision.actionMessage != 0 && !PostToMainWindow(decision.actionMessage, 0, 0)) {
            return;
        }
        pendingAction_ = 0;
    }
    bd::sys::DebugOutput("OnLoadEnd() | end\r\n");
    browser->SetFocus();
}

void CBrowserClient::OnLoadError(bd::web::Browser* browser, int errorCode, const QString& errorText,
                                 const QUrl& failedUrl) {
    (void)browser;
    (void)failedUrl;
    ErrorInfoLog().WriteLog("OnLoadError() | error info:%s errorCode:%d\n",
                            errorText.toStdString().c_str(), errorCode);
}

void CBrowserClient::OnAddressChange(bd::web::Browser* browser, const QUrl& url) {
    if (zoomLevel_ > 0) {
        browser->SetZoomLevel(zoomLevel_);
    }
    currentAddress_ = Utf8ToWide(AddressText(url));
}

void CBrowserClient::OnTitleChange(bd::web::Browser* browser, const QString& title) {
    (void)browser;
    const std::wstring shown = TitleForDisplay(currentAddress_, title.toStdWString());
    if (delegate) {
        delegate->OnBrowserTitleChange(shown);
    }
}

void CBrowserClient::OnFullscreenModeChange(bd::web::Browser* browser, bool fullscreen) {
    (void)browser;
    bd::sys::DebugOutput("OnFullscreenModeChange \r\n");
    if (delegate) {
        delegate->OnBrowserFullScreen(fullscreen ? 1 : 0);
    }
}

bool CBrowserClient::OnPreKeyEvent(bd::web::Browser* browser, const bd::web::KeyEvent& event) {
    (void)browser;
    if (event.type == bd::web::KeyEvent::RawKeyDown &&
        event.windowsKeyCode == bd::web::kKeyEscape && delegate) {
        delegate->OnBrowserFullScreen(0);
    }
    if (event.type == bd::web::KeyEvent::RawKeyDown && event.systemKey &&
        event.windowsKeyCode == bd::web::kKeyF4) {
        if (delegate) {
            delegate->OnBrowserCloseKey();
        }
        return true;
    }
    return false;
}

void CBrowserClient::OnBeforeDownload(bd::web::Browser* browser,
                                      QWebEngineDownloadRequest* download) {
    (void)browser;
    // The page's name may carry a path or hide the file; the dialog proposes
    // the download folder with a plain name, and the teacher may go elsewhere.
    const std::string initial =
        DownloadFolder() + DownloadFileName(download->suggestedFileName().toStdString());
    const std::string chosen = DownloadFileChooser()->GetSaveFileName(initial);
    if (chosen.empty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(QString::fromStdString(chosen));
    // The teacher agreed to replace an existing file; the browser would pick
    // another name instead, and the open would then find the old file.
    if (target.exists()) {
        QFile::remove(target.filePath());
    }
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    // Each download keeps its own state, so overlapping ones do not mix.
    auto settled = std::make_shared<bool>(false);
    QObject::connect(download, &QWebEngineDownloadRequest::stateChanged, context_.get(),
                     [download, settled](QWebEngineDownloadRequest::DownloadState state) {
                         if (state != QWebEngineDownloadRequest::DownloadCompleted || *settled) {
                             return;
                         }
                         *settled = true;
                         OpenDownloadedFile(QDir(download->downloadDirectory())
                                                .filePath(download->downloadFileName())
                                                .toStdString());
                     });
    download->accept();
}

bool CBrowserClient::OnProcessMessageReceived(bd::web::Browser* browser,
                                              const bd::web::ProcessMessage& message) {
    (void)browser;
    const QVariantList& args = message.arguments;
    if (message.name == QLatin1String("MSG_Full_Screen")) {
        if (args.size() != 1) {
            return false;
        }
        if (delegate) {
            delegate->OnBrowserFullScreen(args[0].toInt());
        }
        return true;
    }
    if (message.name == QLatin1String("MSG_Quit_Share_Screen")) {
        if (delegate) {
            delegate->OnQuitShareScreen();
        }
        return true;
    }
    if (message.name == QLatin1String("MSG_Show_Main_UI")) {
        if (args.size() != 2) {
            return false;
        }
        const std::wstring course = args[0].toString().toStdWString();
        const std::wstring klass = args[1].toString().toStdWString();
        if (course.empty() || klass.empty() || course == L"0" || klass == L"0") {
            return false;
        }
        if (delegate) {
            delegate->OnShowMainUI(course, klass);
        }
        return true;
    }
    return false;
}
