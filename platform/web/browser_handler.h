// The callbacks a browser makes to the object that serves it, grouped as the
// embedded-browser framework's handlers were (life span, load, display,
// keyboard, download, messages from the page). Every call arrives on the GUI
// thread. Default bodies do what the framework does when nobody answers.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

class QWebEngineDownloadRequest;

namespace bd::web {

class Browser;

// A key as the page is about to receive it. Key codes are Windows virtual-key
// codes, because the system's rules are written in them.
struct KeyEvent {
    enum Type { RawKeyDown, KeyUp };
    Type type = RawKeyDown;
    int windowsKeyCode = 0;
    // Alt was held: the key would have been a system key (WM_SYSKEYDOWN).
    bool systemKey = false;
};
constexpr int kKeyEscape = 0x1B;
constexpr int kKeyF4 = 0x73;

// A named message with integer and text arguments, sent from a page's script
// to the browser side.
struct ProcessMessage {
    QString name;
    QVariantList arguments;  // each an int or a QString
};

class BrowserHandler {
public:
    virtual ~BrowserHandler() = default;

    // Life span. OnAfterCreated runs before the browser's first navigation, so
    // cookies set there are in the store for its first request.
    virtual void OnAfterCreated(Browser* browser) { (void)browser; }
    // window.close() of a page; false lets the standard close go on (the
    // browser's top-level window is asked to close).
    virtual bool DoClose(Browser* browser) {
        (void)browser;
        return false;
    }
    virtual void OnBeforeClose(Browser* browser) { (void)browser; }
    // A page wants a new window; true cancels it, false opens it as a
    // top-level browser served by the same handler.
    virtual bool OnBeforePopup(Browser* browser, const QUrl& target) {
        (void)browser;
        (void)target;
        return false;
    }

    // Load. OnLoadStart: a frame has started a new document; `url` is the main
    // frame's address, the one it committed to (after any redirect; a script's
    // location change is a load of its own). OnLoadEnd: a frame has finished
    // loading `url`; the status of a sub-frame's load is not known (0).
    // OnLoadError: the main frame's load failed.
    virtual void OnLoadStart(Browser* browser, const QUrl& url) {
        (void)browser;
        (void)url;
    }
    virtual void OnLoadEnd(Browser* browser, const QUrl& url, int httpStatusCode) {
        (void)browser;
        (void)url;
        (void)httpStatusCode;
    }
    virtual void OnLoadError(Browser* browser, int errorCode, const QString& errorText,
                             const QUrl& failedUrl) {
        (void)browser;
        (void)errorCode;
        (void)errorText;
        (void)failedUrl;
    }

    // Display.
    virtual void OnAddressChange(Browser* browser, const QUrl& url) {
        (void)browser;
        (void)url;
    }
    virtual void OnTitleChange(Browser* browser, const QString& title) {
        (void)browser;
        (void)title;
    }
    virtual void OnFullscreenModeChange(Browser* browser, bool fullscreen) {
        (void)browser;
        (void)fullscreen;
    }

    // Keyboard: true consumes the key. The window manager's close request for
    // the browser's window, while the browser holds the focus, arrives here as
    // Alt+F4, which is how that key reaches a program on Linux.
    virtual bool OnPreKeyEvent(Browser* browser, const KeyEvent& event) {
        (void)browser;
        (void)event;
        return false;
    }

    // Download: accept() the request (after choosing its path) or cancel() it,
    // before returning. The default refuses every download.
    virtual void OnBeforeDownload(Browser* browser, QWebEngineDownloadRequest* download);

    // A message from a script of one of the page's frames (see
    // WebEnvironment::SetExtension).
    virtual bool OnProcessMessageReceived(Browser* browser, const ProcessMessage& message) {
        (void)browser;
        (void)message;
        return false;
    }
};

}  // namespace bd::web
