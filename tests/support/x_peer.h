// The tests' own client of the X server, seeing the program's windows as any
// other client does: the pixels on the screen, real pointer input through
// XTest, window properties and geometry, the compositor's selection.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace bdtest {

class XPeer {
public:
    explicit XPeer(const std::string& display);
    ~XPeer();
    XPeer(const XPeer&) = delete;
    XPeer& operator=(const XPeer&) = delete;

    bool IsConnected() const { return connection_ != nullptr; }

    // What the screen shows (the root window's contents), as opaque colours.
    QImage Screen(const QRect& area);
    QRgb Pixel(QPoint at);

    // Real input, as from a mouse.
    void MoveTo(QPoint at);
    void Press();
    void Release();
    // Press at `from`, move in steps to `to`, release.
    void Drag(QPoint from, QPoint to);
    void Click(QPoint at);

    // Where a window is on the screen, as the server has it.
    QRect Geometry(std::uint32_t window);
    // WM_TRANSIENT_FOR (0 when not set).
    std::uint32_t TransientFor(std::uint32_t window);
    // The names of the atoms in _NET_WM_STATE.
    std::vector<std::string> NetWmState(std::uint32_t window);
    // Whether a client owns _NET_WM_CM_S0.
    bool CompositorRunning();

private:
    std::uint32_t Atom(const char* name);
    std::string AtomName(std::uint32_t atom);
    void Button(bool press);
    void Sync();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};

}  // namespace bdtest
