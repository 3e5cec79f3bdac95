// What the skin windows ask of an X server when Qt runs on xcb (XWayland
// included): the X Shape extension's shapes, which decide where a window is
// seen and where it takes the mouse, and the properties that tie an owned
// window to its owner without a taskbar entry of its own. Requests go on
// Qt's own connection. On any other platform every call does nothing.
#pragma once

#include <QRegion>
#include <QWindow>
#include <cstdint>

namespace bd::skin::x11 {

// Qt's xcb connection is there (false on Wayland's own windows, offscreen).
bool Available();

enum class Shape { Bounding, Input };

// The shape of a window: the region (window coordinates, device pixels), or
// with `region` null the window's whole rectangle again.
void SetShape(WId window, Shape kind, const QRegion* region);

// The window was given a visual with an alpha channel: a compositor can
// blend its pixels. Without one, transparent pixels need a bounding shape.
bool HasAlphaVisual(WId window);

// An owned window (before it is mapped): adds _NET_WM_STATE_SKIP_TASKBAR to
// the state, which Qt merges with its own when it maps the window.
void AddSkipTaskbarState(WId window);
// WM_TRANSIENT_FOR := owner. Qt removes it whenever it maps a plain window,
// so this comes after every map.
void SetTransientFor(WId window, WId owner);

// An empty title (WM_NAME and _NET_WM_NAME), where Qt would put the
// program's name in place of none.
void ClearTitle(WId window);

// An atom of the connection, interned once (0 without a connection).
std::uint32_t Atom(const char* name);

}  // namespace bd::skin::x11
