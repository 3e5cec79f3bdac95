#include "platform/web/js_extension.h"

#include <QFile>

#include "platform/web/browser.h"
#include "platform/web/web_environment.h"

namespace bd::web {

namespace {

QString ChannelLibrary() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace

bool ChannelLibraryAvailable() {
    return !ChannelLibrary().isEmpty();
}

QString BuildExtensionScript(const QString& extensionSource) {
    // The channel may not be installed yet when the document is created, so the
    // connection is retried for a while; calls wait in the queue meanwhile.
    return QStringLiteral(R"JS((function () {
'use strict';
var QWebChannel = (function () {
var module;
%1
return QWebChannel;
})();
var bridge = null;
var queue = [];
function native(name, args) {
  if (bridge) { bridge.call(name, args); } else { queue.push([name, args]); }
}
function connect() {
  if (typeof qt === 'undefined' || !qt || !qt.webChannelTransport) { return false; }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.%2;
    var waiting = queue;
    queue = [];
    for (var i = 0; i < waiting.length; ++i) { bridge.call(waiting[i][0], waiting[i][1]); }
  });
  return true;
}
if (!connect()) {
  var tries = 0;
  var timer = setInterval(function () {
    if (connect() || ++tries > 500) { clearInterval(timer); }
  }, 10);
}
%3
})();
)JS")
        .arg(ChannelLibrary(), QString::fromLatin1(kNativeObjectName), extensionSource);
}

ExtensionBridge::ExtensionBridge(Browser* browser) : QObject(browser), browser_(browser) {}

void ExtensionBridge::call(const QString& name, const QJsonArray& arguments) {
    WebEnvironment* environment = WebEnvironment::Current();
    if (browser_ && environment) {
        environment->DeliverExtensionCall(browser_, name, arguments);
    }
}

}  // namespace bd::web
