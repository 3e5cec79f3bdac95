// The page of a Browser, in the process's one profile.
#pragma once

#include <QWebEnginePage>

namespace bd::web {

class Browser;

class WebPage : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile* profile, Browser* browser);
    Browser* browser() const { return browser_; }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    Browser* browser_;
};

}  // namespace bd::web
