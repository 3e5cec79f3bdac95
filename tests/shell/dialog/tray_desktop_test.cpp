// The tray icon as a desktop's tray shows it, on a real X server with a tray
// manager and real pointer input: the menu's check boxes and what choosing
// one writes, the tip the pointer finds, and a balloon taken away.
#include <QApplication>
#include <QMenu>
#include <QToolTip>
#include <QWindow>

#include "shell/controls/program_icon.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/dialog/dialog_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/x_desktop.h"
#include "tests/support/xembed_tray.h"

namespace bdtest {
namespace {

// A shown top-level window of Qt's own (the tray icon's, a balloon) by class.
QWidget* ShownTopLevel(const char* className) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits(className)) {
            return window;
        }
    }
    return nullptr;
}

const auto* const g_environment = testing::AddGlobalTestEnvironment(new TrayEnvironment);

class TrayTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_NE(TrayEnvironment::Tray(), nullptr);
        ASSERT_TRUE(peer_.ok());
        script_.realTray = true;
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        DialogTest::TearDown();
    }
    // Where the desktop's tray shows the program's icon, once it is shown
    // there (Qt takes no input in it before).
    QPoint Icon() {
        std::optional<XEmbedTray::Icon> icon;
        EXPECT_TRUE(WaitUntil([&] {
            icon = TrayEnvironment::Tray()->TopIcon();
            const QWidget* shown = ShownTopLevel("QSystemTrayIconSys");
            return icon && shown != nullptr && icon->window == shown->winId() &&
                   shown->windowHandle() != nullptr && shown->windowHandle()->isExposed();
        }));
        return icon ? icon->centre : QPoint();
    }
    // A right click on the icon, and the menu that it opens.
    QMenu* OpenMenu() {
        peer_.Click(Icon(), 3);
        EXPECT_TRUE(WaitUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    XPeer peer_;
};

TEST_F(TrayTest, TheMenuShowsBothSwitchesAsCheckBoxes) {
    struct Case {
        bool reminderOff;
        const char* ini;
        bool autostart;
    } cases[] = {{false, "[Settings]\nAuto=1\n", true}, {true, "[Settings]\nAuto=0\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        script_.reminderOff = c.reminderOff;
        MakeDialog();
        dialog_->OnInitDialog();
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("提示更新"));
        EXPECT_TRUE(actions[0]->isCheckable());
        EXPECT_EQ(actions[0]->isChecked(), !c.reminderOff);
        EXPECT_EQ(actions[1]->text(), QStringLiteral("开机自启动"));
        EXPECT_TRUE(actions[1]->isCheckable());
        EXPECT_EQ(actions[1]->isChecked(), c.autostart);

        // Choosing autostart by a click writes the other value.
        const QPoint item = menu->mapToGlobal(menu->actionGeometry(actions[1]).center());
        peer_.Click(item);
        const std::string written = c.autostart ? "Auto=0" : "Auto=1";
        EXPECT_TRUE(WaitUntil([&] { return Ini().find(written) != std::string::npos; })) << Ini();
        EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        dialog_->OnCloseDlg();
        dialog_.reset();
        Drain();
    }
}

TEST_F(TrayTest, ThePointerFindsTheDownloadsProgressInTheTip) {
    MakeDialog();
    dialog_->OnInitDialog();
    const QString progress = QStringLiteral("塔维联屏客户端更新包下载进度 42.00%");
    script_.progressText = progress.toStdWString();
    // Nothing passes over the icon until the tip has caught up by itself.
    ASSERT_TRUE(WaitUntil([&] {
        const QWidget* iconWindow = ShownTopLevel("QSystemTrayIconSys");
        return iconWindow != nullptr && iconWindow->toolTip() == progress;
    }));
    peer_.MoveTo(Icon());
    EXPECT_TRUE(WaitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == progress; }))
        << QToolTip::text().toStdString();
}

TEST_F(TrayTest, AnEmptyBalloonTakesTheShownOneAway) {
    QtTrayIcon icon;
    icon.Add(ProgramIcon(), QStringLiteral("tip"));
    Icon();
    icon.ShowBalloon(QStringLiteral("提示"), QString::fromUtf16(kDownloadingBalloon), 30000);
    ASSERT_TRUE(WaitUntil([] { return ShownTopLevel("QBalloonTip") != nullptr; }));
    icon.ShowBalloon(QString(), QString(), 0);
    EXPECT_TRUE(WaitUntil([] { return ShownTopLevel("QBalloonTip") == nullptr; }));
    // Without a balloon an empty one shows nothing.
    icon.ShowBalloon(QString(), QString(), 0);
    Drain();
    EXPECT_EQ(ShownTopLevel("QBalloonTip"), nullptr);
}

}  // namespace
}  // namespace bdtest
