// The updater's notification-area icon: tip, left-click toggle, a menu with
// "显示界面" and "退出", and a balloon. The window talks to the interface so
// that tests can record what it does; QtUpdaterTray is the real icon.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace bd::updater {

inline constexpr char16_t kMenuShowWindow[] = u"显示界面";
inline constexpr char16_t kMenuQuit[] = u"退出";

class IUpdaterTray {
public:
    virtual ~IUpdaterTray() = default;
    // Whether the desktop has a notification area at all.
    virtual bool IsAvailable() const = 0;
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual void SetTip(const QString& tip) = 0;
    virtual void ShowBalloon(const QString& title, const QString& text, int msecs) = 0;
    virtual void Remove() = 0;

    // Set by the window.
    std::function<void()> onToggle;      // left click on the icon
    std::function<void()> onShowWindow;  // "显示界面"
    std::function<void()> onQuit;        // "退出"
};

class QtUpdaterTray : public IUpdaterTray {
public:
    QtUpdaterTray();
    ~QtUpdaterTray() override;

    bool IsAvailable() const override;
    void Add(const QIcon& icon, const QString& tip) override;
    void SetTip(const QString& tip) override;
    void ShowBalloon(const QString& title, const QString& text, int msecs) override;
    void Remove() override;

private:
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace bd::updater
