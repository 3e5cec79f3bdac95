// The client of one page window's embedded browser: it turns the browser's
// events into calls on the page window (CBrowserClientDelegate), messages to
// the page window and the main dialog, writes into the course context and the
// copy of the login cookies, and runs the page window's scripts. One client
// serves a window's browser and every popup it opens. It lives on the GUI
// thread; only ExecuteScript may be called from any thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>

#include "browser/main_window.h"
#include "platform/web/browser.h"
#include "platform/web/browser_handler.h"

class CBrowserClientDelegate {
public:
    virtual ~CBrowserClientDelegate() = default;
    virtual void OnBrowserTitleChange(std::wstring title) { (void)title; }
    virtual void OnBrowserNotify(int message) { (void)message; }
    virtual void OnBrowserFullScreen(int on) { (void)on; }
    virtual void OnBrowserCloseKey() {}
    virtual void OnQuitShareScreen() {}
    virtual void OnShowMainUI(std::wstring courseId, std::wstring classId) {
        (void)courseId;
        (void)classId;
    }
};

// The browser area in the owner window's client coordinates.
struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// The page window: its widget (the browser's parent) and its message poster.
struct OwnerWindow {
    QWidget* widget = nullptr;
    MessagePoster post;
};

class CBrowserClient : public bd::web::BrowserHandler {
public:
    explicit CBrowserClient(int interceptMode);
    ~CBrowserClient() override;
    CBrowserClient(const CBrowserClient&) = delete;
    CBrowserClient& operator=(const CBrowserClient&) = delete;

    void SetPendingAction(int code) { pendingAction_ = code; }
    int pendingAction() const { return pendingAction_; }
    void SetInterceptMode(int mode) { interceptMode_ = mode; }
    int interceptMode() const { return interceptMode_; }
    // Before the browser is created: the window, the address it will show and
    // the zoom (its whole-number part is the level).
    void SetOwnerWindow(OwnerWindow owner, const std::wstring& address, double zoom);
    // The main browser, null before the first one and after it closed.
    bd::web::Browser* GetMainBrowser() const { return mainBrowser_.data(); }
    // Runs the code in the main browser's main frame, later, on the GUI thread;
    // nothing when there is no main browser by then.
    void ExecuteScript(const std::wstring& code);
    // Parses a course address by the interception mode (at once, so that a
    // load end right after it sees the values).
    void InterceptUrl(const std::string& address);

    // Written by the page window.
    std::atomic<int> mainBrowserId{0};
    ViewRect viewRect;
    CBrowserClientDelegate* delegate = nullptr;
    std::atomic<bool> courseBeginSeen{false};

    int zoomLevel() const { return zoomLevel_; }
    const std::wstring& currentAddress() const { return currentAddress_; }

    // bd::web::BrowserHandler
    void OnAfterCreated(bd::web::Browser* browser) override;
    bool DoClose(bd::web::Browser* browser) override;
    void OnBeforeClose(bd::web::Browser* browser) override;
    bool OnBeforePopup(bd::web::Browser* browser, const QUrl& target) override;
    void OnLoadStart(bd::web::Browser* browser, const QUrl& url) override;
    void OnLoadEnd(bd::web::Browser* browser, const QUrl& url, int httpStatusCode) override;
    void OnLoadError(bd::web::Browser* browser, int errorCode, const QString& errorText,
                     const QUrl& failedUrl) override;
    void OnAddressChange(bd::web::Browser* browser, const QUrl& url) override;
    void OnTitleChange(bd::web::Browser* browser, const QString& title) override;
    void OnFullscreenModeChange(bd::web::Browser* browser, bool fullscreen) override;
    bool OnPreKeyEvent(bd::web::Browser* browser, const bd::web::KeyEvent& event) override;
    void OnBeforeDownload(bd::web::Browser* browser, QWebEngineDownloadRequest* download) override;
    bool OnProcessMessageReceived(bd::web::Browser* browser,
                                  const bd::web::ProcessMessage& message) override;

private:
    std::atomic<int> interceptMode_;
    int zoomLevel_ = 0;
    std::wstring currentAddress_;
    QPointer<bd::web::Browser> mainBrowser_;
    std::atomic<int> pendingAction_{0};
    OwnerWindow owner_;
    // Receives the scripts queued from other threads; dies with the client.
    std::unique_ptr<QObject> context_;
};

// The address text the rules compare: the URL as the browser sends it.
std::string AddressText(const QUrl& url);
