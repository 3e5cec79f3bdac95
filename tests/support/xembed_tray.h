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

    // Takes the tray selection and announces it; false when it cannot.
    bool Start();
    // The screen position of the middle of the newest docked icon that still
    // exists; nullopt while none is docked.
    std::optional<QPoint> IconCentre() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bdtest
