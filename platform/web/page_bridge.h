// The native object on a page's web channel: what the page bridge script
// reports reaches the browser of the page.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>

namespace bd::web {

class Browser;

class PageBridge : public QObject {
    Q_OBJECT
public:
    explicit PageBridge(Browser* browser);

    // The top frame has committed to a document at this address.
    Q_INVOKABLE void committed(const QString& url);
    // A sub-frame has started a document.
    Q_INVOKABLE void frameStarted();
    // A sub-frame has loaded this address.
    Q_INVOKABLE void frameLoaded(const QString& url);
    // A frame of the page called the extension; `origin` is the frame's own.
    Q_INVOKABLE void call(const QString& origin, const QString& name, const QJsonArray& arguments);

private:
    QPointer<Browser> browser_;
};

}  // namespace bd::web
