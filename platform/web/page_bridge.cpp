#include "platform/web/page_bridge.h"

#include <QUrl>

#include "platform/web/browser.h"
#include "platform/web/web_environment.h"

namespace bd::web {

PageBridge::PageBridge(Browser* browser) : QObject(browser), browser_(browser) {}

void PageBridge::committed(const QString& url) {
    if (browser_) {
        browser_->OnMainFrameCommitted(QUrl(url));
    }
}

void PageBridge::frameStarted() {
    if (browser_) {
        browser_->OnSubFrameStarted();
    }
}

void PageBridge::frameLoaded(const QString& url) {
    if (browser_) {
        browser_->OnSubFrameLoaded(QUrl(url));
    }
}

void PageBridge::call(const QString& origin, const QString& name, const QJsonArray& arguments) {
    WebEnvironment* environment = WebEnvironment::Current();
    if (browser_ && environment) {
        environment->DeliverExtensionCall(browser_, QUrl(origin), name, arguments);
    }
}

}  // namespace bd::web
