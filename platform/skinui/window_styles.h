// Window styles and hit-test codes as the windows' code passes and compares
// them. Every skin window is frameless (its layout draws it); of the styles
// only these mean something here: WS_VISIBLE (shown at creation),
// WS_MAXIMIZEBOX (a caption double click maximises), WS_EX_TOPMOST,
// WS_EX_TOOLWINDOW (no taskbar entry), WS_EX_APPWINDOW (a taskbar entry of
// its own, also for an owned window). The others are accepted and ignored.
#pragma once

#include <cstdint>

namespace bd::skin {

inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008u;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000u;

// A frame window and a dialog-like window of the library.
inline constexpr std::uint32_t UI_WNDSTYLE_FRAME = WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                                   WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                                   WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
inline constexpr std::uint32_t UI_WNDSTYLE_DIALOG =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;

}  // namespace bd::skin
