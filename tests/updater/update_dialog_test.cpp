// The updater's window on the offscreen platform, with a recording tray.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <fstream>

#include "tests/support/temp_dir.h"
#include "tests/updater/updater_fixture.h"
#include "updater/update_dialog.h"
#include "updater/xbutton.h"
#include "updater/xprogress_ctrl.h"

namespace {

using namespace bd::updater;

constexpr int64_t kMiB = 1048576;

// Every test starts with a dialog that has been through OnInitDialog. No worker thread runs: the
// callback that would start one only counts its calls, so the tests make the worker's calls
// themselves. The job and the tray are declared before the dialog, so they outlive it.
class Dialog : public testing::Test {
protected:
    void SetUp() override {
        job.serverVersion = u"2.1.7";
        job.message = u"修复了已知问题\n<b>bold?</b>";
        dialog = std::make_unique<CtwUpdateDlg>(job, tray, [this](IUpdateWindow&) { ++workers; });
        dialog->OnInitDialog();
    }
    // Sets the package file to exactly `size` bytes by rewriting it, not by appending. The
    // temporary stream is closed at the end of the statement, so the next OnTimer sees the full
    // size on disk.
    void Grow(int64_t size) {
        std::ofstream(package, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    }

    UpdateJob job;
    bdtest::FakeTray tray;
    std::unique_ptr<CtwUpdateDlg> dialog;
    int workers = 0;
    bdtest::TempDir dir;
    std::string package = dir.str() + "BrightdeskSetup.run";
};

TEST_F(Dialog, StartsHiddenWithItsIconAndWorker) {
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(workers, 1);
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.tips.front(), QStringLiteral("鹰堂客户端更新程序"));
    EXPECT_EQ(dialog->size(), QSize(466, 263));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog->heading()->text(), QStringLiteral("更新内容(Brightdesk Version 2.1.7):"));
    EXPECT_EQ(dialog->heading()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog->notes()->toPlainText(), QStringLiteral("修复了已知问题\n<b>bold?</b>"))
        << "server text stays text";
    EXPECT_TRUE(dialog->notes()->isReadOnly());
    EXPECT_EQ(dialog->notes()->focusPolicy(), Qt::NoFocus);
}

// No icon is available to open the window from, so OnInitDialog must leave it visible. The null
// callback shows that a dialog can also start without a worker.
TEST(DialogWithoutTray, ShowsItselfAtStart) {
    UpdateJob job;
    bdtest::FakeTray tray(/*available=*/false);
    CtwUpdateDlg dialog(job, tray, nullptr);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Dialog, ProgressFromTheBeginAndTheTimer) {
    Grow(4 * kMiB);
    // A resumed download starts at the last byte on disk, so that byte is counted in both sizes.
    // The total is 4194304 - 1 + 6291457 = 10485760 bytes, and the bar counts in KiB: 10485760 /
    // 1024 = 10240 for the range and 4194304 / 1024 = 4096 for the position.
    dialog->OnDownloadBegin(u"6291457", package);  // a resumed 10 MiB package
    EXPECT_TRUE(dialog->timerActive());
    EXPECT_EQ(dialog->progress()->high(), 10240);
    EXPECT_EQ(dialog->progress()->position(), 4096);
    dialog->OnTimer();
    // The remainder is 10240 - 4096 = 6144 KiB, which is 6.00 MB, and 4096 / 10240 gives the tray
    // its 40.00%.
    EXPECT_EQ(dialog->progress()->ShownText(), QStringLiteral("剩余:6.00MB"));
    EXPECT_EQ(tray.tips.back(), QStringLiteral("鹰堂客户端更新程序 40.00%"));
    Grow(10 * kMiB);
    dialog->OnTimer();
    EXPECT_EQ(dialog->progress()->ShownText(), QStringLiteral("下载完成"));
    EXPECT_EQ(tray.tips.back(), QStringLiteral("鹰堂客户端更新程序 100.00%"));
}

TEST_F(Dialog, NoContentLengthNeverDividesByZero) {
    Grow(0);
    // An empty length leaves the range at 0, so there is no total to divide by. The text then
    // tells the bytes on disk, 3145728 / 1048576 = 3.00, in place of a remainder.
    dialog->OnDownloadBegin(u"", package);
    dialog->OnTimer();
    Grow(3 * kMiB);
    dialog->OnTimer();
    EXPECT_EQ(dialog->progress()->high(), 0);
    EXPECT_EQ(dialog->progress()->ShownText(), QStringLiteral("已下载:3.00MB"));
    EXPECT_EQ(tray.tips.size(), 1u) << "no percentage without a range";
    dialog->show();
    QImage image = dialog->grab().toImage();  // paints with an empty range
    EXPECT_EQ(image.pixelColor(150 + 10, 237), QColor(74, 185, 228));
}

TEST_F(Dialog, PaintsItsColoursAtFortyPercent) {
    Grow(4 * kMiB);
    dialog->OnDownloadBegin(u"6291457", package);
    dialog->OnTimer();
    dialog->progress()->SetText({});  // the colours alone
    dialog->show();
    const QImage image = dialog->grab().toImage();
    // Sampling keeps two pixels inside the control's edge. With 4096 of 10240 the filled part ends
    // at 40% of the width, so 30% must have the bar colour and 60% the background.
    const QRect bar = dialog->progress()->geometry().adjusted(2, 2, -2, -2);
    const int y = bar.center().y();
    EXPECT_EQ(image.pixelColor(bar.left() + bar.width() * 30 / 100, y), QColor(26, 148, 47));
    EXPECT_EQ(image.pixelColor(bar.left() + bar.width() * 60 / 100, y), QColor(74, 185, 228));
    EXPECT_EQ(image.pixelColor(300, 10), QColor(74, 185, 228)) << "the body";
    EXPECT_EQ(image.pixelColor(200, 150), QColor(74, 185, 228)) << "the notes box";
    const QRect close = dialog->closeButton()->geometry();
    EXPECT_EQ(image.pixelColor(close.left() + 2, close.top() + 2), QColor(74, 185, 228));
    EXPECT_EQ(image.pixelColor(close.center()), QColor(128, 128, 128)) << "the cross";
}

TEST_F(Dialog, TheBarsTextTakesTheOverBarColourOnTheBar) {
    CXProgressCtrl bar;
    bar.resize(200, 20);
    bar.SetRange(0, 100);
    // Half of a 200 pixel wide bar puts the edge of the filled part near x = 100. The scan below
    // leaves out x = 98 to 102, where that edge falls.
    bar.SetPos(50);
    bar.SetText(QString(40, QChar(0x2588)));  // full blocks across the middle
    bar.SetBarColour(QColor(26, 148, 47));
    bar.SetBackgroundColour(QColor(74, 185, 228));
    bar.SetShowPercent(false);
    const QImage image = bar.grab().toImage();
    bool white = false;
    bool black = false;
    for (int x = 2; x < 198; ++x) {
        const QColor c = image.pixelColor(x, 10);
        white = white || (x < 98 && c == Qt::white);
        black = black || (x > 102 && c == Qt::black);
    }
    EXPECT_TRUE(white) << "over the bar";
    EXPECT_TRUE(black) << "beside it";
    bar.SetShowPercent(true);
    EXPECT_EQ(bar.ShownText(), QStringLiteral("50% "));
}

// Three ways to put the window away are tried: close(), the close button and minimising. None may
// end the dialog, since the worker goes on behind the hidden window.
TEST_F(Dialog, ClosingHidesAndTheDownloadGoesOn) {
    dialog->OnShowWindow();
    ASSERT_TRUE(dialog->isVisible());
    dialog->close();  // Alt+F4 and the window manager's close
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->ended());
    EXPECT_FALSE(job.cancelEvent);

    dialog->OnTrayToggle();
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    dialog->OnTrayToggle();
    dialog->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible()) << "minimising hides";
    EXPECT_TRUE(tray.shown);
    EXPECT_FALSE(dialog->ended());
}

TEST_F(Dialog, PressingTheCloseButtonAndLeavingKeepsTheWindow) {
    dialog->OnShowWindow();
    CXButton* button = dialog->closeButton();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->FillColour(), QColor(43, 165, 229));
    EXPECT_EQ(button->PenColour(), QColor(0, 128, 0));
    // A release outside the button is not a click: the press is dropped, the colours go back and
    // the window is not hidden.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(button->FillColour(), QColor(74, 185, 228));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Dialog, EscapeAndQuitCancelTheWorkerAndEnd) {
    struct Case {
        const char* name;
        std::function<void(CtwUpdateDlg&, bdtest::FakeTray&)> act;
    } cases[] = {
        {"Escape", [](CtwUpdateDlg& d, bdtest::FakeTray&) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"退出", [](CtwUpdateDlg&, bdtest::FakeTray& t) { t.onQuit(); }},
    };
    for (const auto& c : cases) {
        // The job is shared by both cases. Without the reset, the flag raised by the first would
        // let the second pass unearned.
        job.cancelEvent = false;
        bdtest::FakeTray fresh;
        CtwUpdateDlg d(job, fresh, nullptr);
        d.OnInitDialog();
        bool finished = false;
        QObject::connect(&d, &CtwUpdateDlg::finished, [&] { finished = true; });
        d.OnShowWindow();
        // A download in progress has the timer running, so the later check that it stopped means
        // something.
        Grow(10);
        d.OnDownloadBegin(u"100", package);
        c.act(d, fresh);
        EXPECT_TRUE(finished) << c.name;
        EXPECT_TRUE(job.cancelEvent) << c.name;
        EXPECT_FALSE(d.isVisible()) << c.name;
        EXPECT_FALSE(d.timerActive()) << c.name;
        EXPECT_FALSE(fresh.shown) << c.name << ": the icon is removed";
    }
}

TEST_F(Dialog, TheWorkersFinishEndsTheWindowWithoutCancel) {
    bool finished = false;
    QObject::connect(dialog.get(), &CtwUpdateDlg::finished, [&] { finished = true; });
    // The call only queues the end, which lets the worker make it from its own thread. Nothing has
    // changed until processEvents delivers it, and unlike quitting it leaves cancelEvent down.
    dialog->FinishUpdateRun();  // as the worker calls it, queued
    EXPECT_FALSE(finished);
    QApplication::processEvents();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(job.cancelEvent);
    EXPECT_FALSE(tray.shown);
}

TEST_F(Dialog, ForcedUpdatesComeUpOnTopOrdinaryOnesOnlyTellTheTray) {
    dialog->OnNewVersion(0);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0], QStringLiteral("鹰堂客户端正在更新...|发现新版本|3000"));

    dialog->OnNewVersion(1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tray.balloons.size(), 2u);
}

}  // namespace
