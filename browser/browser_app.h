// The browser application: the process's browser environment with the
// client's user agent and switches, and the page extension (cef.*) in every
// frame, whose calls go, as messages, to the client of the browser whose page
// made them. Only frames of the classroom service's own servers are heard.
#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>

#include "browser/v8_handler.h"
#include "common/service_settings.h"
#include "platform/web/browser.h"
#include "platform/web/web_environment.h"

// The client's user agent for its pages ("...TarnWickClass_1000161_2.0.5.19182...",
// then the application token), at most 2047 characters.
std::string BrowserUserAgent(const std::string& appToken);

class CCefBrowserApp : public CMyV8HanderDelegate {
public:
    CCefBrowserApp();
    ~CCefBrowserApp() override;
    CCefBrowserApp(const CCefBrowserApp&) = delete;
    CCefBrowserApp& operator=(const CCefBrowserApp&) = delete;

    // The browser process's switches; a sub-process (non-empty type) gets none.
    void OnBeforeCommandLineProcessing(const std::string& processType, QStringList* commandLine);

    // Before the QApplication exists.
    void PrepareProcess();
    // After the QApplication, before any page: the environment and the extension.
    bool Initialize(const ServiceSettings& settings);
    // After every page, before the QApplication goes.
    void Shutdown();
    bool initialized() const { return environment_ != nullptr; }

    // CMyV8HanderDelegate: each becomes a message to the calling browser's client.
    void fullScreen(int value) override;
    void closeScreen() override;
    void showMainUI(std::wstring courseId, std::wstring classId) override;

    // One call of the extension from a frame of a page, with the frame's origin.
    void OnExtensionCall(bd::web::Browser* caller, const QUrl& frameOrigin, const QString& name,
                         const QJsonArray& arguments);

private:
    bool SendProcessMessage(const bd::web::ProcessMessage& message);

    std::unique_ptr<bd::web::WebEnvironment> environment_;
    CMyV8Hander handler_;
    // The browser whose page is calling, while its call is handled.
    QPointer<bd::web::Browser> rememberedBrowser;
};
