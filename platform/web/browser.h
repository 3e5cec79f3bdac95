// One embedded browser: a web view with its page in the process's browser
// environment, reporting to a BrowserHandler. Created in a parent window (or
// top-level for popups); everything runs on the GUI thread.
#pragma once

#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWebEngineView>
#include <memory>

#include "platform/web/browser_handler.h"

class QWebChannel;

namespace bd::web {

class WebPage;

class Browser : public QWebEngineView {
    Q_OBJECT
public:
    ~Browser() override;

    // A number unique in the process, in place of the framework's browser id.
    int GetIdentifier() const { return id_; }
    bool IsPopup() const { return popup_; }
    const std::shared_ptr<BrowserHandler>& handler() const { return handler_; }
    WebPage* webPage() const { return page_; }

    // The main frame's committed address.
    QUrl MainFrameUrl() const;
    void LoadUrl(const QUrl& url);
    void Reload();
    // Runs the code in the main frame's main world; no result comes back.
    void ExecuteJavaScript(const QString& code);
    // The framework's zoom level: each step is a factor of 1.2, 0 is the
    // page at the browser's device scale.
    void SetZoomLevel(double level);
    void SetFocus();
    void MoveTo(const QRect& rect);
    // Closes the browser; the handler hears OnBeforeClose when it is gone.
    void CloseBrowser();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend Browser* CreateBrowser(QWidget*, const QRect&, std::shared_ptr<BrowserHandler>,
                                  const QUrl&, double);
    friend class WebPage;
    friend class PageBridge;
    Browser(QWidget* parent, std::shared_ptr<BrowserHandler> handler, bool popup,
            double deviceScale);
    void Connect();
    void OnMainFrameCommitted(const QUrl& url);
    void OnSubFrameStarted();
    void OnSubFrameLoaded(const QUrl& url);
    void EndMainFrameLoad(const QUrl& url, int httpStatusCode);
    bool FilterKey(QEvent* event);
    bool FilterClose(QEvent* event);

    int id_;
    bool popup_;
    double deviceScale_;
    std::shared_ptr<BrowserHandler> handler_;
    WebPage* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool closing_ = false;
    bool committed_ = false;  // the current load's document has been reported
};

// The framework's translation of zoom levels into factors (1.2 per level) on
// top of the device scale, within the range the view accepts.
double ZoomFactorForLevel(double level, double deviceScale = 1.0);

// Creates a browser as a child of `parent` at `rect` (top-level when parent is
// null), tells the handler (OnAfterCreated), then loads `url` once the store
// has taken (or refused) the cookies set meanwhile. Needs a WebEnvironment; null without one.
// `deviceScale` is what the framework's high-DPI support gives a page: its
// window's DPI / 96 (Qt's own scaling is off, the windows scale themselves),
// so pages scale with the windows around them; its popups take the same.
Browser* CreateBrowser(QWidget* parent, const QRect& rect, std::shared_ptr<BrowserHandler> handler,
                       const QUrl& url, double deviceScale = 1.0);

}  // namespace bd::web
