// The main program's notification-area icon, in place of the shell's icon
// record: the dialog adds it, changes its tip, shows balloons and a menu, and
// hears its mouse messages. Tests record what the dialog does through the
// interface; QtTrayIcon is the real icon.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The mouse messages the icon reports (the shell's numbers).
inline constexpr unsigned kTrayMouseMove = 0x0200;
inline constexpr unsigned kTrayLeftDoubleClick = 0x0203;
inline constexpr unsigned kTrayRightButtonUp = 0x0205;

struct TrayMenuItem {
    int command = 0;
    QString text;
    bool checkable = false;  // shows a check box, marked when checked
    bool checked = false;
    bool operator==(const TrayMenuItem&) const = default;
};

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual void SetTip(const QString& tip) = 0;
    // An empty text takes a shown balloon away.
    virtual void ShowBalloon(const QString& title, const QString& text, int timeoutMs) = 0;
    // Pops the menu up at the cursor; a chosen item goes to onCommand.
    virtual void ShowMenu(const std::vector<TrayMenuItem>& items) = 0;
    virtual void Remove() = 0;

    // Set by the dialog: (icon id, mouse message) and menu commands.
    std::function<void(int iconId, unsigned mouseMessage)> onMouse;
    std::function<void(int command)> onCommand;
};

class QMenu;
class QSystemTrayIcon;

class QtTrayIcon : public ITrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    void Add(const QIcon& icon, const QString& tip) override;
    void SetTip(const QString& tip) override;
    void ShowBalloon(const QString& title, const QString& text, int timeoutMs) override;
    void ShowMenu(const std::vector<TrayMenuItem>& items) override;
    void Remove() override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
};
