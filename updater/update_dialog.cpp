#include "updater/update_dialog.h"

#include <sys/stat.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "platform/skinui/dpi.h"
#include "updater/ask.h"
#include "updater/sent_call.h"
#include "updater/stand_in_images.h"
#include "updater/xbutton.h"
#include "updater/xprogress_ctrl.h"

namespace bd::updater {
namespace {

// The dialog's layout at 96 DPI, 1.75 pixels per dialog unit of its 9-point
// font; the window scales it for its DPI, as the skin windows do.
constexpr QSize kDialogSize(466, 263);
constexpr QRect kPicture(0, 0, 139, 263);
constexpr QRect kHeading(147, 28, 313, 19);
constexpr QRect kNotes(149, 68, 310, 160);
constexpr QRect kProgress(147, 228, 308, 18);
constexpr QRect kCloseButton(434, 0, 32, 23);

const QColor kBackground(74, 185, 228);
const QColor kBar(26, 148, 47);

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

int64_t FileSize(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

}  // namespace

CtwUpdateDlg::CtwUpdateDlg(UpdateJob& job, IUpdaterTray& tray,
                           std::function<void(IUpdateWindow&)> startWorker)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      job_(job),
      tray_(tray),
      startWorker_(std::move(startWorker)) {
    setWindowTitle(Q(kCaption));
    const int dpi = bd::skin::GetMainMonitorDPI();
    setFixedSize(bd::skin::Scale(kDialogSize, dpi));
    QFont dialogFont = font();
    dialogFont.setPixelSize(bd::skin::Scale(12, dpi));  // 9 points at the dialog's DPI
    setFont(dialogFont);

    picture_ = new QLabel(this);
    picture_->setGeometry(bd::skin::Scale(kPicture, dpi));
    picture_->setPixmap(UpdaterPicture(dpi));

    heading_ = new QLabel(this);
    heading_->setGeometry(bd::skin::Scale(kHeading, dpi));
    heading_->setTextFormat(Qt::PlainText);  // the version comes from the server
    heading_->setText(QStringLiteral("更新内容："));

    notes_ = new QPlainTextEdit(this);
    notes_->setGeometry(bd::skin::Scale(kNotes, dpi));
    notes_->setReadOnly(true);
    notes_->setFrameShape(QFrame::NoFrame);
    notes_->setFocusPolicy(Qt::NoFocus);
    notes_->viewport()->setCursor(Qt::ArrowCursor);
    QPalette notesPalette = notes_->palette();
    notesPalette.setColor(QPalette::Base, kBackground);
    notesPalette.setColor(QPalette::Text, Qt::black);
    notes_->setPalette(notesPalette);

    progress_ = new CXProgressCtrl(this);
    progress_->setGeometry(bd::skin::Scale(kProgress, dpi));
    progress_->setFocusPolicy(Qt::StrongFocus);

    closeButton_ = new CXButton(this);
    closeButton_->setGeometry(bd::skin::Scale(kCloseButton, dpi));
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { hide(); });

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &CtwUpdateDlg::OnTimer);
}

CtwUpdateDlg::~CtwUpdateDlg() = default;

void CtwUpdateDlg::OnInitDialog() {
    setWindowIcon(UpdaterIcon());
    tray_.onToggle = [this] { OnTrayToggle(); };
    tray_.onShowWindow = [this] { OnShowWindow(); };
    tray_.onQuit = [this] { OnQuit(); };
    tray_.Add(UpdaterIcon(), Q(kCaption));

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    progress_->SetBackgroundColour(kBackground);
    progress_->SetBarColour(kBar);
    progress_->SetShowPercent(false);
    heading_->setText(QStringLiteral("更新内容(%1 Version %2):")
                          .arg(QStringLiteral("Brightdesk"), Q(job_.serverVersion)));
    notes_->setPlainText(Q(job_.message));
    // Without a notification area nothing could bring the window up.
    if (!tray_.IsAvailable()) {
        BringUp();
    }
    if (startWorker_) {
        startWorker_(*this);
    }
}

void CtwUpdateDlg::NewVersion(int32_t forced) {
    QMetaObject::invokeMethod(
        this, [this, forced] { OnNewVersion(forced); }, Qt::QueuedConnection);
}

void CtwUpdateDlg::DownloadBegin(const std::u16string& contentLength,
                                 const std::string& localPath) {
    // Sent, not posted: the window takes the file's size before the worker
    // writes its first byte, or the total counts that byte twice.
    if (QThread::currentThread() == thread()) {
        OnDownloadBegin(contentLength, localPath);
        return;
    }
    SendToWindowThread(
        this, [this, contentLength, localPath] { OnDownloadBegin(contentLength, localPath); },
        job_.cancelEvent);
}

void CtwUpdateDlg::MinimizeWindow() {
    QMetaObject::invokeMethod(
        this, [this] { hide(); }, Qt::QueuedConnection);
}

void CtwUpdateDlg::FinishUpdateRun() {
    QMetaObject::invokeMethod(
        this, [this] { OnUpdateFinish(); }, Qt::QueuedConnection);
}

void CtwUpdateDlg::OnNewVersion(int32_t forced) {
    if (ended_) {
        return;
    }
    if (forced != 0) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        BringUp();
    }
    tray_.ShowBalloon(QStringLiteral("鹰堂客户端正在更新..."), QStringLiteral("发现新版本"), 3000);
}

void CtwUpdateDlg::OnDownloadBegin(const std::u16string& contentLength,
                                   const std::string& localPath) {
    if (ended_) {
        return;
    }
    localPath_ = localPath;
    progressRange_ = ProgressAtBegin(contentLength, FileSize(localPath));
    progress_->SetRange(0, progressRange_.range);
    progress_->SetPos(progressRange_.position);
    timer_.start();
}

void CtwUpdateDlg::RefreshProgress() {
    const int64_t size = FileSize(localPath_);
    progressRange_.position = ProgressPosition(size);
    progress_->SetPos(progressRange_.position);
    progress_->SetText(Q(ProgressText(progressRange_, size)));
    // There is no hover notice for the icon, so its tip follows the timer.
    if (auto percent = ProgressPercent(progressRange_.position, progressRange_.range)) {
        tray_.SetTip(Q(PercentTip(*percent)));
    }
}

void CtwUpdateDlg::OnTimer() {
    RefreshProgress();
}

void CtwUpdateDlg::End(bool cancelWorker) {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (cancelWorker) {
        job_.cancelEvent = true;
    }
    tray_.Remove();
    timer_.stop();
    hide();
    emit finished();
}

void CtwUpdateDlg::OnUpdateFinish() {
    End(false);
}

void CtwUpdateDlg::OnQuit() {
    End(true);
}

void CtwUpdateDlg::OnCancel() {
    End(true);
}

void CtwUpdateDlg::OnShowWindow() {
    if (!isVisible()) {
        BringUp();
    }
}

void CtwUpdateDlg::OnTrayToggle() {
    if (isVisible()) {
        hide();
    } else {
        BringUp();
    }
}

void CtwUpdateDlg::BringUp() {
    if (ended_) {
        return;
    }
    showNormal();
    raise();
    activateWindow();
    progress_->setFocus();
}

void CtwUpdateDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
}

void CtwUpdateDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();  // the body drags the window
    }
    QWidget::mousePressEvent(event);
}

void CtwUpdateDlg::closeEvent(QCloseEvent* event) {
    // Alt+F4 and the window manager's close only hide: the download goes on.
    event->ignore();
    hide();
}

void CtwUpdateDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        QMetaObject::invokeMethod(
            this, [this] { hide(); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

void CtwUpdateDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace bd::updater
