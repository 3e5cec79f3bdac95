#include "platform/web/page_scripts.h"

namespace bd::web {

namespace {

// The key of the messages the frames post to the top frame.
constexpr const char* kMessageKey = "bd-web";

}  // namespace

QString BridgeScript() {
    // The channel's transport may not be there yet when the document is
    // created, so it is looked for again for a while; messages wait meanwhile.
    // Messages are the web channel's method calls (type 6) straight on its
    // transport: no handshake first, so the committed document is reported
    // before the page's load can end. Only trusted events count (a script
    // cannot forge their origin or source), from frames of this page; the
    // page's own listeners never see them.
    return QStringLiteral(R"JS((function () {
'use strict';
var key = '%1';
function post(report) {
  var message = {};
  message[key] = report;
  window.top.postMessage(message, '*');
}
if (window !== window.top) {
  post({kind: 'start'});
  window.addEventListener('load', function () { post({kind: 'load', url: location.href}); });
  return;
}
var transport = null;
var queue = [];
var id = 0;
function send(method, args) {
  if (!transport) { queue.push([method, args]); return; }
  transport.send(JSON.stringify({type: 6, object: '%2', method: method, args: args, id: ++id}));
}
function connect() {
  if (typeof qt === 'undefined' || !qt || !qt.webChannelTransport) { return false; }
  transport = qt.webChannelTransport;
  transport.onmessage = function () {};
  var waiting = queue;
  queue = [];
  for (var i = 0; i < waiting.length; ++i) { send(waiting[i][0], waiting[i][1]); }
  return true;
}
if (!connect()) {
  var tries = 0;
  var timer = setInterval(function () {
    if (connect() || ++tries > 500) { clearInterval(timer); }
  }, 10);
}
function inThisPage(source) {
  try {
    for (var w = source, depth = 0; w && depth < 64; ++depth) {
      if (w === window) { return true; }
      if (w === w.parent) { return false; }
      w = w.parent;
    }
  } catch (e) {}
  return false;
}
function ownAddress(url, origin) {
  try { return new URL(url).origin === origin; } catch (e) { return false; }
}
send('committed', [location.href]);
window.addEventListener('message', function (event) {
  var data = event.data;
  var m = event.isTrusted && data && typeof data === 'object' ? data[key] : null;
  if (!m || typeof m !== 'object' || !inThisPage(event.source)) { return; }
  event.stopImmediatePropagation();
  if (m.kind === 'call' && typeof m.name === 'string' && Array.isArray(m.args)) {
    send('call', [event.origin, m.name, m.args]);
  } else if (event.source === window) {
    return;
  } else if (m.kind === 'start') {
    send('frameStarted', []);
  } else if (m.kind === 'load' && typeof m.url === 'string' && ownAddress(m.url, event.origin)) {
    send('frameLoaded', [m.url]);
  }
}, true);
})();
)JS")
        .arg(QLatin1String(kMessageKey), QLatin1String(kBridgeObjectName));
}

QString ExtensionScript(const QString& extensionSource) {
    // Only plain values cross to the top frame; anything else arrives as null.
    return QStringLiteral(R"JS((function () {
'use strict';
var key = '%1';
function plain(value) {
  var type = typeof value;
  return type === 'number' || type === 'string' || type === 'boolean' ? value : null;
}
function native(name, args) {
  try {
    var message = {};
    message[key] = {kind: 'call', name: name, args: Array.prototype.map.call(args, plain)};
    window.top.postMessage(message, '*');
  } catch (e) {}
}
%2
})();
)JS")
        .arg(QLatin1String(kMessageKey), extensionSource);
}

}  // namespace bd::web
