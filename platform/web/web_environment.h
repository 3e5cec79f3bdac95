// The process's one browser environment, in place of the embedded-browser
// framework's initialise and shut-down: one memory-only profile that every page
// uses, the client's user agent, full-screen support, the script extension,
// download routing and the cookie mirror. Build it after the QApplication and
// before any page; destroy it after every page and before the QApplication.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkCookie;
class QWebEngineProfile;
class QWebEngineDownloadRequest;

namespace bd::web {

class Browser;
class CookieMirror;

struct EnvironmentOptions {
    QString userAgent;
    // How long a browser's first load waits for the cookies set before it.
    int cookieSettleMs = 2000;
};

// A call of the script extension: the browser whose page made it, the
// function's name and its arguments as the page passed them.
using ExtensionHandler =
    std::function<void(Browser* caller, const QString& name, const QJsonArray& arguments)>;

class WebEnvironment : public QObject {
    Q_OBJECT
public:
    // Before the QApplication exists: shares GL contexts (WebEngine needs it) and
    // sets Chromium's switches. The sandbox stays on, except for root, where
    // Chromium cannot start with it; `switches` are added ("--no-proxy-server").
    static void PrepareProcess(const QStringList& switches);

    explicit WebEnvironment(const EnvironmentOptions& options);
    ~WebEnvironment() override;

    // The environment of the process, or null.
    static WebEnvironment* Current();

    QWebEngineProfile* profile() const { return profile_; }
    CookieMirror& cookies() const { return *mirror_; }

    // Sets a cookie for an origin; browsers created from now on wait (a short,
    // bounded while) for the store to confirm it before their first load.
    void SetCookie(const QNetworkCookie& cookie, const QUrl& origin);
    // Runs `then` once every cookie set so far is confirmed, or at the time limit.
    void WhenCookiesSettled(QObject* context, std::function<void()> then);

    // The script extension: `source` runs in every page's main frame before the
    // page's own scripts and may call native(name, argumentsArray); each call
    // reaches `handler` with the calling browser.
    // False when the channel's script library is missing (pages then get no extension).
    bool SetExtension(const QString& source, ExtensionHandler handler);
    void DeliverExtensionCall(Browser* caller, const QString& name, const QJsonArray& arguments);

    // Every live browser (the environment closes what is left at its end).
    QList<Browser*> browsers() const;
    void Register(Browser* browser);
    void Unregister(Browser* browser);

private:
    void OnCookieAdded(const QNetworkCookie& cookie);
    void RouteDownload(QWebEngineDownloadRequest* download);
    void ReleaseWaiters();

    EnvironmentOptions options_;
    QWebEngineProfile* profile_ = nullptr;
    CookieMirror* mirror_ = nullptr;
    QList<Browser*> browsers_;
    QHash<QString, int> pendingCookies_;  // names not yet confirmed by the store
    struct Waiter;
    std::vector<std::shared_ptr<Waiter>> waiters_;
    ExtensionHandler extension_;
};

}  // namespace bd::web
