#include "shell/dialog/tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <algorithm>

#include "shell/dialog/main_dlg_ids.h"

namespace {

// Without a desktop notification service Qt draws the balloon itself.
bool QtBalloonShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->isVisible() && window->inherits("QBalloonTip");
    });
}

}  // namespace

QtTrayIcon::QtTrayIcon() = default;

QtTrayIcon::~QtTrayIcon() {
    Remove();
}

void QtTrayIcon::Add(const QIcon& icon, const QString& tip) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        // The shell's messages: a click counts as the pointer passing over the
        // icon (Qt reports no hover), so the tip is refreshed by it.
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (!onMouse) {
                                 return;
                             }
                             switch (reason) {
                                 case QSystemTrayIcon::Context:
                                     onMouse(kTrayIconId, kTrayRightButtonUp);
                                     break;
                                 case QSystemTrayIcon::DoubleClick:
                                     onMouse(kTrayIconId, kTrayLeftDoubleClick);
                                     break;
                                 case QSystemTrayIcon::Trigger:
                                     onMouse(kTrayIconId, kTrayMouseMove);
                                     break;
                                 default:
                                     break;
                             }
                         });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    icon_->show();
}

void QtTrayIcon::SetTip(const QString& tip) {
    if (icon_) {
        icon_->setToolTip(tip);
    }
}

void QtTrayIcon::ShowBalloon(const QString& title, const QString& text, int timeoutMs) {
    if (!icon_) {
        return;
    }
    if (!text.isEmpty()) {
        icon_->showMessage(title, text, QSystemTrayIcon::Information, timeoutMs);
    } else if (QtBalloonShown()) {
        // Qt's own balloon goes with an empty message. A desktop's
        // notification cannot be taken back, and is sent no empty one.
        icon_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
    }
}

void QtTrayIcon::ShowMenu(const std::vector<TrayMenuItem>& items) {
    menu_ = std::make_unique<QMenu>();
    for (const TrayMenuItem& item : items) {
        QAction* action = menu_->addAction(item.text);
        action->setCheckable(item.checkable);
        action->setChecked(item.checkable && item.checked);
        const int command = item.command;
        QObject::connect(action, &QAction::triggered, [this, command] {
            if (onCommand) {
                onCommand(command);
            }
        });
    }
    menu_->popup(QCursor::pos());
}

void QtTrayIcon::Remove() {
    if (icon_) {
        icon_->hide();
    }
    icon_.reset();
}
