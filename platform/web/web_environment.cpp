#include "platform/web/web_environment.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <algorithm>
#include <cstdlib>

#include "platform/sys/debug_output.h"
#include "platform/web/browser.h"
#include "platform/web/cookie_mirror.h"
#include "platform/web/page_scripts.h"
#include "platform/web/web_page.h"

namespace bd::web {

namespace {

WebEnvironment* g_current = nullptr;

// The marker cookie that tells when the store has answered what came before it.
constexpr const char* kMarkerHost = "cookies-settled.invalid";
constexpr const char* kMarkerName = "bd-cookies-settled-";

constexpr const char* kBridgeScriptName = "bd-bridge";
constexpr const char* kExtensionScriptName = "bd-extension";

// A script for every frame, run when its document is created.
QWebEngineScript PageScript(const char* name, quint32 world, const QString& source) {
    QWebEngineScript script;
    script.setName(QLatin1String(name));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

QUrl MarkerOrigin() {
    return QUrl(QStringLiteral("http://%1/").arg(QLatin1String(kMarkerHost)));
}

void AddSwitch(QStringList& flags, const QString& flag) {
    if (!flags.contains(flag)) {
        flags.append(flag);
    }
}

}  // namespace

struct WebEnvironment::Waiter {
    QPointer<QObject> context;
    std::function<void()> then;
    quint64 needed = 0;  // cookies the store must have answered
    QTimer* timer = nullptr;
};

void WebEnvironment::PrepareProcess(const QStringList& switches) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(' ', Qt::SkipEmptyParts);
    for (const QString& flag : switches) {
        AddSwitch(flags, flag);
    }
    // Chromium refuses to start as root with its sandbox; for every other user it stays on.
    if (geteuid() == 0) {
        AddSwitch(flags, QStringLiteral("--no-sandbox"));
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Without a display server there is no GPU to use.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        AddSwitch(flags, QStringLiteral("--disable-gpu"));
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' ').toLocal8Bit());
}

WebEnvironment::WebEnvironment(const EnvironmentOptions& options) : options_(options) {
    profile_ = new QWebEngineProfile(this);  // no storage name: memory only
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    if (!options_.userAgent.isEmpty()) {
        profile_->setHttpUserAgent(options_.userAgent);
    }
    profile_->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    mirror_ = new CookieMirror(profile_->cookieStore(), this);
    connect(mirror_, &CookieMirror::cookieAdded, this, &WebEnvironment::OnCookieAdded);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &WebEnvironment::RouteDownload);
    profile_->scripts()->insert(
        PageScript(kBridgeScriptName, QWebEngineScript::ApplicationWorld, BridgeScript()));
    g_current = this;
}

WebEnvironment::~WebEnvironment() {
    // Every page goes before the profile.
    while (!browsers_.isEmpty()) {
        delete browsers_.takeLast();
    }
    for (auto& waiter : waiters_) {
        delete waiter->timer;
    }
    waiters_.clear();
    delete profile_;
    profile_ = nullptr;
    if (g_current == this) {
        g_current = nullptr;
    }
}

WebEnvironment* WebEnvironment::Current() {
    return g_current;
}

void WebEnvironment::SetCookie(const QNetworkCookie& cookie, const QUrl& origin) {
    unconfirmed_.push_back({++cookiesSet_, cookie.name(), cookie.value()});
    profile_->cookieStore()->setCookie(cookie, origin);
}

void WebEnvironment::OnCookieAdded(const QNetworkCookie& cookie) {
    if (cookie.domain() != QLatin1String(kMarkerHost)) {
        // Taken; a page's cookie of the same name and value only spares a note.
        auto taken = std::find_if(unconfirmed_.begin(), unconfirmed_.end(), [&](const auto& r) {
            return r.name == cookie.name() && r.value == cookie.value();
        });
        if (taken != unconfirmed_.end()) {
            unconfirmed_.erase(taken);
        }
        return;
    }
    const QByteArray name = cookie.name();
    if (!name.startsWith(kMarkerName)) {
        return;
    }
    bool ok = false;
    const quint64 answered = name.mid(qstrlen(kMarkerName)).toULongLong(&ok);
    profile_->cookieStore()->deleteCookie(cookie, MarkerOrigin());
    if (ok && answered > cookiesAnswered_) {
        ReportUnstored(answered);
        Settled(answered);
    }
}

void WebEnvironment::ReportUnstored(quint64 answered) {
    std::erase_if(unconfirmed_, [answered](const SetCookieRecord& r) {
        if (r.number > answered) {
            return false;
        }
        // Refused by the store (another host's Domain, say): the page goes without it.
        bd::sys::DebugPrintf("WhenCookiesSettled() | cookie not stored: %s\r\n",
                             r.name.constData());
        return true;
    });
}

void WebEnvironment::WhenCookiesSettled(QObject* context, std::function<void()> then) {
    if (cookiesAnswered_ >= cookiesSet_) {
        then();
        return;
    }
    if (markerSent_ < cookiesSet_) {
        // Its own host, which no page can set a cookie for, so only the store's
        // answer to it ends the wait.
        markerSent_ = cookiesSet_;
        QNetworkCookie marker(kMarkerName + QByteArray::number(markerSent_), "1");
        marker.setPath(QStringLiteral("/"));
        profile_->cookieStore()->setCookie(marker, MarkerOrigin());
    }
    auto waiter = std::make_shared<Waiter>();
    waiter->context = context;
    waiter->then = std::move(then);
    waiter->needed = cookiesSet_;
    waiter->timer = new QTimer(this);
    waiter->timer->setSingleShot(true);
    connect(waiter->timer, &QTimer::timeout, this, [this, needed = cookiesSet_] {
        // Go on without an answer; later browsers do not wait for these again.
        bd::sys::DebugOutput("WhenCookiesSettled() | the cookie store did not answer\r\n");
        std::erase_if(unconfirmed_,
                      [needed](const SetCookieRecord& r) { return r.number <= needed; });
        Settled(needed);
    });
    waiter->timer->start(options_.cookieSettleMs);
    waiters_.push_back(std::move(waiter));
}

void WebEnvironment::Settled(quint64 answered) {
    cookiesAnswered_ = std::max(cookiesAnswered_, answered);
    ReleaseWaiters();
}

void WebEnvironment::ReleaseWaiters() {
    std::vector<std::shared_ptr<Waiter>> ready;
    std::erase_if(waiters_, [&](const std::shared_ptr<Waiter>& waiter) {
        if (waiter->needed > cookiesAnswered_) {
            return false;
        }
        ready.push_back(waiter);
        return true;
    });
    for (auto& waiter : ready) {
        waiter->timer->stop();
        waiter->timer->deleteLater();
        if (waiter->context) {
            waiter->then();
        }
    }
}

bool WebEnvironment::SetExtension(const QString& source, ExtensionHandler handler) {
    extension_ = std::move(handler);
    QWebEngineScriptCollection* scripts = profile_->scripts();
    for (const QWebEngineScript& old : scripts->find(QLatin1String(kExtensionScriptName))) {
        scripts->remove(old);
    }
    scripts->insert(
        PageScript(kExtensionScriptName, QWebEngineScript::MainWorld, ExtensionScript(source)));
    return !scripts->find(QLatin1String(kBridgeScriptName)).isEmpty();
}

void WebEnvironment::DeliverExtensionCall(Browser* caller, const QUrl& frameOrigin,
                                          const QString& name, const QJsonArray& arguments) {
    if (extension_ && browsers_.contains(caller)) {
        extension_(caller, frameOrigin, name, arguments);
    }
}

QList<Browser*> WebEnvironment::browsers() const {
    return browsers_;
}

void WebEnvironment::Register(Browser* browser) {
    browsers_.append(browser);
}

void WebEnvironment::Unregister(Browser* browser) {
    browsers_.removeAll(browser);
}

void WebEnvironment::RouteDownload(QWebEngineDownloadRequest* download) {
    for (Browser* browser : browsers_) {
        if (browser->webPage() == download->page()) {
            browser->handler()->OnBeforeDownload(browser, download);
            return;
        }
    }
    download->cancel();
}

void BrowserHandler::OnBeforeDownload(Browser* browser, QWebEngineDownloadRequest* download) {
    (void)browser;
    download->cancel();
}

}  // namespace bd::web
