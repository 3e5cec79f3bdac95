#include "platform/skinui/dpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <mutex>

namespace bd::skin {

namespace {
std::mutex providerMutex;
DpiProvider dpiProvider;
ScreenProvider screenProvider;

// A provider may be set while another thread asks: each use takes a copy
// under the lock and calls it outside.
template <class Provider>
void Store(Provider& slot, Provider provider) {
    std::lock_guard lock(providerMutex);
    slot = std::move(provider);
}

template <class Provider>
Provider Load(const Provider& slot) {
    std::lock_guard lock(providerMutex);
    return slot;
}

int DefaultDpi() {
    return qGuiApp != nullptr ? ScreenDpi(QGuiApplication::primaryScreen()) : ScreenDpi(nullptr);
}
}  // namespace

QSize Scale(QSize s, int dpi) {
    return {Scale(s.width(), dpi), Scale(s.height(), dpi)};
}
QPoint Scale(QPoint p, int dpi) {
    return {Scale(p.x(), dpi), Scale(p.y(), dpi)};
}
QRect Scale(QRect r, int dpi) {
    // As l,t,r,b with exclusive right and bottom, the way layout files write them.
    int l = Scale(r.left(), dpi);
    int t = Scale(r.top(), dpi);
    int rr = Scale(r.left() + r.width(), dpi);
    int b = Scale(r.top() + r.height(), dpi);
    return QRect(QPoint(l, t), QSize(rr - l, b - t));
}
QMargins Scale(QMargins m, int dpi) {
    return {Scale(m.left(), dpi), Scale(m.top(), dpi), Scale(m.right(), dpi),
            Scale(m.bottom(), dpi)};
}

int DpiStep(int dpi) {
    int percent = dpi * 100 / kBaseDpi;
    int best = kDpiSteps[0];
    for (int step : kDpiSteps) {
        if (std::abs(step - percent) < std::abs(best - percent)) {
            best = step;
        }
    }
    return best;
}

void SetDpiProvider(DpiProvider provider) {
    Store(dpiProvider, std::move(provider));
}

int ScreenDpi(const QScreen* screen) {
    if (const char* env = std::getenv("BRIGHTDESK_DPI")) {
        const int value = std::atoi(env);
        if (value >= 48 && value <= 960) {
            return value;
        }
    }
    // With Qt's own scaling off, an X screen's logical DPI is Xft.dpi as the
    // desktop set it, else 96.
    if (screen != nullptr) {
        const int value = static_cast<int>(screen->logicalDotsPerInch() + 0.5);
        if (value > 0) {
            return value;
        }
    }
    return kBaseDpi;
}

int GetMainMonitorDPI() {
    const DpiProvider provider = Load(dpiProvider);
    return provider ? provider() : DefaultDpi();
}

void SetScreenProvider(ScreenProvider provider) {
    Store(screenProvider, std::move(provider));
}

QRect PrimaryScreenRect() {
    const ScreenProvider provider = Load(screenProvider);
    if (provider) {
        return provider();
    }
    if (qGuiApp != nullptr) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            return screen->geometry();
        }
    }
    return QRect(0, 0, 1024, 768);
}

}  // namespace bd::skin
