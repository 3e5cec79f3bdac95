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
#include <cstdlib>

#include "platform/sys/debug_output.h"
#include "platform/web/browser.h"
#include "platform/web/cookie_mirror.h"
#include "platform/web/js_extension.h"
#include "platform/web/web_page.h"

namespace bd::web {

namespace {

WebEnvironment* g_current = nullptr;

void AddSwitch(QStringList& flags, const QString& flag) {
    if (!flags.contains(flag)) {
        flags.append(flag);
    }
}

}  // namespace

struct WebEnvironment::Waiter {
    QPointer<QObject> context;
    std::function<void()> then;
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
    pendingCookies_[QString::fromUtf8(cookie.name())] += 1;
    profile_->cookieStore()->setCookie(cookie, origin);
}

void WebEnvironment::OnCookieAdded(const QNetworkCookie& cookie) {
    auto found = pendingCookies_.find(QString::fromUtf8(cookie.name()));
    if (found == pendingCookies_.end()) {
        return;
    }
    if (--found.value() <= 0) {
        pendingCookies_.erase(found);
    }
    if (pendingCookies_.isEmpty()) {
        ReleaseWaiters();
    }
}

void WebEnvironment::WhenCookiesSettled(QObject* context, std::function<void()> then) {
    if (pendingCookies_.isEmpty()) {
        then();
        return;
    }
    auto waiter = std::make_shared<Waiter>();
    waiter->context = context;
    waiter->then = std::move(then);
    waiter->timer = new QTimer(this);
    waiter->timer->setSingleShot(true);
    connect(waiter->timer, &QTimer::timeout, this, [this] {
        // The store refused what is left (a Secure cookie for http, say): go on without it.
        for (auto it = pendingCookies_.cbegin(); it != pendingCookies_.cend(); ++it) {
            bd::sys::DebugPrintf("WhenCookiesSettled() | cookie not stored: %s\r\n",
                                 it.key().toUtf8().constData());
        }
        pendingCookies_.clear();
        ReleaseWaiters();
    });
    waiter->timer->start(options_.cookieSettleMs);
    waiters_.push_back(std::move(waiter));
}

void WebEnvironment::ReleaseWaiters() {
    auto waiting = std::move(waiters_);
    waiters_.clear();
    for (auto& waiter : waiting) {
        waiter->timer->deleteLater();
        if (waiter->context) {
            waiter->then();
        }
    }
}

bool WebEnvironment::SetExtension(const QString& source, ExtensionHandler handler) {
    extension_ = std::move(handler);
    if (!ChannelLibraryAvailable()) {
        return false;
    }
    QWebEngineScriptCollection* scripts = profile_->scripts();
    for (const QWebEngineScript& old : scripts->find(QStringLiteral("bd-extension"))) {
        scripts->remove(old);
    }
    QWebEngineScript script;
    script.setName(QStringLiteral("bd-extension"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);  // the channel serves the main frame only
    script.setSourceCode(BuildExtensionScript(source));
    scripts->insert(script);
    return true;
}

void WebEnvironment::DeliverExtensionCall(Browser* caller, const QString& name,
                                          const QJsonArray& arguments) {
    if (extension_ && browsers_.contains(caller)) {
        extension_(caller, name, arguments);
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
