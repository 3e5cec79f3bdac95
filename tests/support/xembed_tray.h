// A system tray for tests under an X server: the manager side of the tray
// protocol (the "_NET_SYSTEM_TRAY_S0" selection). It docks every icon that
// asks, side by side in a strip at the top right of the screen, on its own
// connection and thread, as a desktop's panel would.
#pragma once

#include <gtest/gtest.h>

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

// The desktop's tray for a whole suite, there before any icon of the suite's
// processes, as a panel is there before the programs start. A suite adds it
// with testing::AddGlobalTestEnvironment; Tray() is null outside it.
class TrayEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static XEmbedTray* Tray();

private:
    std::unique_ptr<XEmbedTray> tray_;
};

}  // namespace bdtest
