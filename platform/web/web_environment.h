// The process's one browser environment, in place of the embedded-browser
// framework's initialise and shut-down: one memory-only profile that every page
// uses, the client's user agent, full-screen support, the page scripts with the
// script extension, download routing and the cookie mirror. Build it after the QApplication and
// before any page; destroy it after every page and before the QApplication.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QNetworkCookie;
class QWebEngineProfile;
class QWebEngineDownloadRequest;

namespace bd::web {

class Browser;
class CookieMirror;

struct EnvironmentOptions {
    QString userAgent;
    // The longest a browser's first load waits for the store to answer the
    // cookies set before it (it answers in a moment once it is up).
    int cookieSettleMs = 2000;
};

// A call of the script extension: the browser whose page made it, the origin
// of the frame that called (as the browser knows it, not as the page says),
// the function's name and its arguments as the page passed them.
using ExtensionHandler = std::function<void(Browser* caller, const QUrl& frameOrigin,
                                            const QString& name, const QJsonArray& arguments)>;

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

    // Sets a cookie for an origin; browsers created from now on hold their first
    // load until the store has taken it or refused it.
    void SetCookie(const QNetworkCookie& cookie, const QUrl& origin);
    // Runs `then` once the store has answered every cookie set so far (the ones
    // it took are then stored; a refused one holds nothing), or at the limit.
    void WhenCookiesSettled(QObject* context, std::function<void()> then);
    // That limit, in case the store never answers (tests make it long, so that
    // a hold shows).
    void SetCookieSettleMs(int ms) { options_.cookieSettleMs = ms; }

    // The script extension: `source` runs in every frame of every page before
    // the page's own scripts and may call native(name, argumentsArray); each
    // call reaches `handler` with the calling browser and frame origin. False
    // when the page bridge that carries the calls is missing.
    bool SetExtension(const QString& source, ExtensionHandler handler);
    void DeliverExtensionCall(Browser* caller, const QUrl& frameOrigin, const QString& name,
                              const QJsonArray& arguments);

    // Every live browser (the environment closes what is left at its end).
    QList<Browser*> browsers() const;
    void Register(Browser* browser);
    void Unregister(Browser* browser);

private:
    void OnCookieAdded(const QNetworkCookie& cookie);
    void RouteDownload(QWebEngineDownloadRequest* download);
    void ReportUnstored(quint64 answered);
    void Settled(quint64 answered);
    void ReleaseWaiters();

    EnvironmentOptions options_;
    QWebEngineProfile* profile_ = nullptr;
    CookieMirror* mirror_ = nullptr;
    QList<Browser*> browsers_;
    // The store answers in order: once it reports the marker cookie set after
    // the first `n` cookies, it has taken or refused each of them.
    quint64 cookiesSet_ = 0;
    quint64 cookiesAnswered_ = 0;
    quint64 markerSent_ = 0;
    struct SetCookieRecord {
        quint64 number;
        QByteArray name;
        QByteArray value;
    };
    std::vector<SetCookieRecord> unconfirmed_;  // for the note on refused ones
    struct Waiter;
    std::vector<std::shared_ptr<Waiter>> waiters_;
    ExtensionHandler extension_;
};

}  // namespace bd::web
