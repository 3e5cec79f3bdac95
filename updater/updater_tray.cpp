#include "updater/updater_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace bd::updater {

QtUpdaterTray::QtUpdaterTray()
    : menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(menu_->addAction(QString::fromStdU16String(kMenuShowWindow)),
                     &QAction::triggered, [this] {
                         if (onShowWindow) {
                             onShowWindow();
                         }
                     });
    QObject::connect(menu_->addAction(QString::fromStdU16String(kMenuQuit)), &QAction::triggered,
                     [this] {
                         if (onQuit) {
                             onQuit();
                         }
                     });
    icon_->setContextMenu(menu_.get());
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && onToggle) {
                             onToggle();
                         }
                     });
}

QtUpdaterTray::~QtUpdaterTray() = default;

bool QtUpdaterTray::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtUpdaterTray::Add(const QIcon& icon, const QString& tip) {
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    icon_->show();
}

void QtUpdaterTray::SetTip(const QString& tip) {
    icon_->setToolTip(tip);
}

void QtUpdaterTray::ShowBalloon(const QString& title, const QString& text, int msecs) {
    icon_->showMessage(title, text, QSystemTrayIcon::NoIcon, msecs);
}

void QtUpdaterTray::Remove() {
    icon_->hide();
}

}  // namespace bd::updater
