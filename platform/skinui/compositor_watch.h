// Whether a compositing manager runs on the X screen of the program's
// windows: the owner of the _NET_WM_CM_S<screen> selection, followed through
// XFixes as compositors start and stop. Away from X11 the platform blends
// translucent windows itself, which counts as running.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace bd::skin {

class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The process's watch, made on first use (needs the application object).
    static CompositorWatch& Instance();
    bool IsRunning() const { return running_; }

signals:
    void RunningChanged(bool running);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit CompositorWatch(QObject* parent);
    void Set(bool running);

    bool running_ = true;
    std::uint32_t selection_ = 0;
    int notifyEvent_ = -1;
};

}  // namespace bd::skin
