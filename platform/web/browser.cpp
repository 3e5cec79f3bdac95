#include "platform/web/browser.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/web/page_bridge.h"
#include "platform/web/page_scripts.h"
#include "platform/web/web_environment.h"
#include "platform/web/web_page.h"

namespace bd::web {

namespace {

std::atomic<int> g_nextId{1};

// Windows virtual-key codes of the keys the system's rules name, and of the
// ordinary letter, digit and function keys.
int WindowsKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 'A' + (qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return '0' + (qtKey - Qt::Key_0);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return 0x70 + (qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            return 0;
    }
}

}  // namespace

double ZoomFactorForLevel(double level, double deviceScale) {
    return std::clamp(deviceScale * std::pow(1.2, level), 0.25, 5.0);
}

Browser::Browser(QWidget* parent, std::shared_ptr<BrowserHandler> handler, bool popup,
                 double deviceScale)
    : QWebEngineView(parent),
      id_(g_nextId.fetch_add(1)),
      popup_(popup),
      deviceScale_(deviceScale > 0 ? deviceScale : 1.0),
      handler_(std::move(handler)) {
    WebEnvironment* environment = WebEnvironment::Current();
    page_ = new WebPage(environment->profile(), this);
    setPage(page_);
    // The view keeps the factor across navigations; a zoom level multiplies it.
    page_->setZoomFactor(ZoomFactorForLevel(0, deviceScale_));
    // No context menu at all, on links and edit boxes too.
    setContextMenuPolicy(Qt::NoContextMenu);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QString::fromLatin1(kBridgeObjectName), new PageBridge(this));
    // In the bridge's own world: the pages' scripts cannot reach the channel.
    page_->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    installEventFilter(this);
    if (popup_) {
        setAttribute(Qt::WA_DeleteOnClose);
    } else if (parent) {
        watchedWindow_ = parent->window();
        watchedWindow_->installEventFilter(this);
    }
    environment->Register(this);
    Connect();
}

Browser::~Browser() {
    if (WebEnvironment* environment = WebEnvironment::Current()) {
        environment->Unregister(this);
    }
    if (handler_) {
        handler_->OnBeforeClose(this);
    }
}

void Browser::Connect() {
    connect(page_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                // The load starts for the handler when the page bridge reports
                // the committed document; the address a load started with may
                // still redirect.
                switch (info.status()) {
                    case QWebEngineLoadingInfo::LoadStartedStatus:
                        committed_ = false;
                        break;
                    case QWebEngineLoadingInfo::LoadSucceededStatus:
                        EndMainFrameLoad(info.url(), 200);
                        break;
                    case QWebEngineLoadingInfo::LoadFailedStatus:
                        // An HTTP error status still loaded a page, as the framework counts it.
                        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                            EndMainFrameLoad(info.url(), info.errorCode());
                        } else {
                            handler_->OnLoadError(this, info.errorCode(), info.errorString(),
                                                  info.url());
                        }
                        break;
                    case QWebEngineLoadingInfo::LoadStoppedStatus:
                        break;
                }
            });
    connect(page_, &QWebEnginePage::urlChanged, this,
            [this](const QUrl& url) { handler_->OnAddressChange(this, url); });
    connect(page_, &QWebEnginePage::titleChanged, this,
            [this](const QString& title) { handler_->OnTitleChange(this, title); });
    connect(page_, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                request.accept();
                handler_->OnFullscreenModeChange(this, request.toggleOn());
            });
    connect(page_, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                if (handler_->OnBeforePopup(this, request.requestedUrl())) {
                    return;  // left unhandled, the new window's load fails
                }
                auto* popup = new Browser(nullptr, handler_, true, deviceScale_);
                QRect geometry = request.requestedGeometry();
                if (geometry.width() > 0 && geometry.height() > 0) {
                    popup->setGeometry(geometry);
                } else {
                    popup->resize(800, 600);
                }
                handler_->OnAfterCreated(popup);
                request.openIn(popup->page_);
                popup->show();
            });
    connect(page_, &QWebEnginePage::windowCloseRequested, this, [this] {
        if (handler_->DoClose(this)) {
            return;
        }
        if (popup_ || !watchedWindow_) {
            CloseBrowser();
        } else {
            watchedWindow_->close();
        }
    });
}

void Browser::OnMainFrameCommitted(const QUrl& url) {
    committed_ = true;
    // The browser's own error page (a bare error status, an unreachable host)
    // has an internal address; the frame's is still the one that failed.
    handler_->OnLoadStart(this,
                          url.scheme() == QLatin1String("chrome-error") ? MainFrameUrl() : url);
}

void Browser::OnSubFrameStarted() {
    handler_->OnLoadStart(this, MainFrameUrl());
}

void Browser::OnSubFrameLoaded(const QUrl& url) {
    handler_->OnLoadEnd(this, url, 0);
}

void Browser::EndMainFrameLoad(const QUrl& url, int httpStatusCode) {
    // A document the bridge did not report (its script did not run there)
    // still starts before it ends.
    if (!committed_) {
        OnMainFrameCommitted(url);
    }
    handler_->OnLoadEnd(this, url, httpStatusCode);
}

QUrl Browser::MainFrameUrl() const {
    return page_->url();
}

void Browser::LoadUrl(const QUrl& url) {
    page_->load(url);
}

void Browser::Reload() {
    page_->triggerAction(QWebEnginePage::Reload);
}

void Browser::ExecuteJavaScript(const QString& code) {
    page_->runJavaScript(code);
}

void Browser::SetZoomLevel(double level) {
    page_->setZoomFactor(ZoomFactorForLevel(level, deviceScale_));
}

void Browser::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

void Browser::MoveTo(const QRect& rect) {
    setGeometry(rect);
    update();
}

void Browser::CloseBrowser() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (popup_) {
        close();
    } else {
        deleteLater();
    }
}

void Browser::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

bool Browser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::ChildAdded) {
        // The widget that renders the page (and takes its keys) is a child.
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            child->installEventFilter(this);
        }
        return false;
    }
    if (watched == watchedWindow_) {
        return event->type() == QEvent::Close && FilterClose(event);
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Once the page's own widget takes the keys, a key that it passes up to
        // the view has been seen already.
        if (watched == this && focusProxy()) {
            return false;
        }
        return FilterKey(event);
    }
    return QWebEngineView::eventFilter(watched, event);
}

bool Browser::FilterKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    KeyEvent translated;
    translated.type = event->type() == QEvent::KeyPress ? KeyEvent::RawKeyDown : KeyEvent::KeyUp;
    translated.windowsKeyCode = WindowsKeyCode(key->key());
    translated.systemKey = key->modifiers().testFlag(Qt::AltModifier);
    return handler_->OnPreKeyEvent(this, translated);
}

bool Browser::FilterClose(QEvent* event) {
    // Only the window manager's request (Alt+F4 on Linux) while the browser has
    // the focus; the program's own closes pass.
    if (!event->spontaneous()) {
        return false;
    }
    QWidget* focused = watchedWindow_->focusWidget();
    if (focused != this && !isAncestorOf(focused)) {
        return false;
    }
    KeyEvent altF4;
    altF4.windowsKeyCode = kKeyF4;
    altF4.systemKey = true;
    if (handler_->OnPreKeyEvent(this, altF4)) {
        event->ignore();
        return true;
    }
    return false;
}

Browser* CreateBrowser(QWidget* parent, const QRect& rect, std::shared_ptr<BrowserHandler> handler,
                       const QUrl& url, double deviceScale) {
    WebEnvironment* environment = WebEnvironment::Current();
    if (!environment || !handler) {
        return nullptr;
    }
    auto* browser = new Browser(parent, std::move(handler), false, deviceScale);
    if (!rect.isEmpty()) {
        browser->setGeometry(rect);
    }
    browser->show();
    browser->handler()->OnAfterCreated(browser);
    if (!url.isEmpty()) {
        QPointer<Browser> guard(browser);
        environment->WhenCookiesSettled(browser, [guard, url] {
            if (guard) {
                guard->LoadUrl(url);
            }
        });
    }
    return browser;
}

}  // namespace bd::web
