#include "platform/web/web_page.h"

#include "platform/sys/debug_output.h"
#include "platform/web/browser.h"

namespace bd::web {

WebPage::WebPage(QWebEngineProfile* profile, Browser* browser)
    : QWebEnginePage(profile, browser), browser_(browser) {}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                       int lineNumber, const QString& sourceID) {
    (void)level;
    bd::sys::DebugPrintf("javaScriptConsoleMessage() | %s:%d %s\r\n", sourceID.toUtf8().constData(),
                         lineNumber, message.toUtf8().constData());
}

}  // namespace bd::web
