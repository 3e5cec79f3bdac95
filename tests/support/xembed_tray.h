// A system tray for tests under an X server: the manager side of the tray
// protocol (the "_NET_SYSTEM_TRAY_S0" selection). It docks every icon that
// asks, side by side in a strip at the top right of the screen, on its own
// connection and thread, as a desktop's panel would.
#pragma once

#include <QPoint>
#include <memory>
#include <optional>

namespace bdtest {

class XEmbedTray {
public:
    XEmbedTray();
    ~XEmbedTray();
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;

    // Takes the tray selection; false when it cannot. Start it before the
    // first tray icon of the process.
    bool Start();
    struct Icon {
        unsigned long window;  // the client's X window
        QPoint centre;         // on the screen
    };
    // The topmost docked icon that is shown now; nullopt while none is.
    // From the test's thread.
    std::optional<Icon> TopIcon() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bdtest
