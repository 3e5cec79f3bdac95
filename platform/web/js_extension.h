// The script extension's two halves: the script that every page's main frame
// runs before its own scripts (Qt's web channel client, a queue for calls made
// before the channel is up, then the extension's source), and the native
// object each page's channel exposes to it.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>

namespace bd::web {

class Browser;

// The name the native object has on the channel.
inline constexpr const char* kNativeObjectName = "bdNative";

// The whole injected script around an extension source that calls
// native(name, argumentsArray). Everything but the extension's own globals
// stays inside one function scope.
QString BuildExtensionScript(const QString& extensionSource);
// Whether Qt's web channel script library can be read.
bool ChannelLibraryAvailable();

class ExtensionBridge : public QObject {
    Q_OBJECT
public:
    explicit ExtensionBridge(Browser* browser);

    // Called by the page's script over the channel.
    Q_INVOKABLE void call(const QString& name, const QJsonArray& arguments);

private:
    QPointer<Browser> browser_;
};

}  // namespace bd::web
