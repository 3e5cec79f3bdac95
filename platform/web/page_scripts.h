// The scripts a browser puts into every frame of its pages before the pages'
// own scripts run. The bridge runs in a world of its own, out of the pages'
// reach; only it talks to the browser, over the page's web channel (which
// serves the top frame alone):
// - in the top frame it reports the document the frame has committed to (its
//   address after redirects), and passes on what the page's frames post to it:
//   extension calls, with the calling frame's origin as the browser vouches
//   for it, and the starts and loads of sub-frames' documents;
// - in a sub-frame it posts the start and the load of the frame's document to
//   the top frame.
// The extension runs in the pages' own world in every frame: the extension's
// source, whose native(name, argumentsArray) posts the call to the top frame.
#pragma once

#include <QString>

namespace bd::web {

// The name the page bridge has on the channel.
inline constexpr const char* kBridgeObjectName = "bdNative";

QString BridgeScript();
// Everything but the extension's own globals stays inside one function scope.
QString ExtensionScript(const QString& extensionSource);

}  // namespace bd::web
