// DPI arithmetic of the skin windows. Layout files give lengths at 96 DPI; a
// window scales each as n * DPI / 96 with integer division, DPI being the main
// monitor's when the window object is built. Qt's own scaling stays off for
// these windows (see PrepareSkinProcess), so these are device pixels.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <climits>
#include <functional>

class QScreen;

namespace bd::skin {

inline constexpr int kBaseDpi = 96;

// Computed wide and held to the int range, so that no length a layout gives
// can overflow.
constexpr int Scale(int n, int dpi) {
    const long long scaled = static_cast<long long>(n) * dpi / kBaseDpi;
    return scaled > INT_MAX ? INT_MAX : scaled < INT_MIN ? INT_MIN : static_cast<int>(scaled);
}
QSize Scale(QSize s, int dpi);
QPoint Scale(QPoint p, int dpi);
QRect Scale(QRect r, int dpi);  // every edge scaled, as a l,t,r,b quadruple
QMargins Scale(QMargins m, int dpi);

// The image folder (percent) for a DPI: 100, 125, 150, 175 or 200, the
// nearest step; below 100 % it is 100, above 200 % it is 200.
int DpiStep(int dpi);
// The steps there are, in the order the lookup falls back (the asked step
// first, then 100).
inline constexpr int kDpiSteps[] = {100, 125, 150, 175, 200};

// A screen's DPI, by one rule: BRIGHTDESK_DPI when set (it replaces the
// desktop's DPI), else the screen's logical DPI, which on X is Xft.dpi, else 96.
int ScreenDpi(const QScreen* screen);

// Where the main monitor's DPI comes from. The default provider is ScreenDpi
// of the primary screen.
using DpiProvider = std::function<int()>;
void SetDpiProvider(DpiProvider provider);  // an empty function restores the default
int GetMainMonitorDPI();

// The primary screen's rectangle in device pixels; tests may replace it.
using ScreenProvider = std::function<QRect()>;
void SetScreenProvider(ScreenProvider provider);
QRect PrimaryScreenRect();

}  // namespace bd::skin
