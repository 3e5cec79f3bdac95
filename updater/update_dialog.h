// CtwUpdateDlg: the updater's window. A frameless fixed-size dialog, hidden at
// start while the tray icon stands for it; it shows the release notes and the
// download's progress, hides on close or minimise, and ends on the worker's
// finish, on "退出" or on Escape.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "updater/progress_math.h"
#include "updater/update_job.h"
#include "updater/update_window.h"
#include "updater/updater_tray.h"

class QLabel;
class QPlainTextEdit;

namespace bd::updater {

class CXButton;
class CXProgressCtrl;

class CtwUpdateDlg : public QWidget, public IUpdateWindow {
    Q_OBJECT

public:
    // `startWorker` starts the download worker with this window.
    CtwUpdateDlg(UpdateJob& job, IUpdaterTray& tray,
                 std::function<void(IUpdateWindow&)> startWorker);
    ~CtwUpdateDlg() override;

    void OnInitDialog();

    // IUpdateWindow: called on the worker thread, carried over to this one.
    void NewVersion(int32_t forced) override;
    void DownloadBegin(const std::u16string& contentLength, const std::string& localPath) override;
    void MinimizeWindow() override;
    void FinishUpdateRun() override;

    // The handlers, on the UI thread.
    void OnNewVersion(int32_t forced);
    void OnDownloadBegin(const std::u16string& contentLength, const std::string& localPath);
    void OnTimer();
    void OnUpdateFinish();
    void OnQuit();        // "退出"
    void OnCancel();      // Escape
    void OnShowWindow();  // "显示界面"
    void OnTrayToggle();

    CXProgressCtrl* progress() const { return progress_; }
    CXButton* closeButton() const { return closeButton_; }
    QLabel* heading() const { return heading_; }
    QPlainTextEdit* notes() const { return notes_; }
    bool timerActive() const { return timer_.isActive(); }
    const ProgressRange& progressRange() const { return progressRange_; }
    bool ended() const { return ended_; }

signals:
    // The window has ended; the program ends with it.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BringUp();
    void End(bool cancelWorker);
    void RefreshProgress();

    UpdateJob& job_;
    IUpdaterTray& tray_;
    std::function<void(IUpdateWindow&)> startWorker_;
    QLabel* picture_ = nullptr;
    QLabel* heading_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    CXProgressCtrl* progress_ = nullptr;
    CXButton* closeButton_ = nullptr;
    QTimer timer_;
    ProgressRange progressRange_;
    std::string localPath_;
    bool ended_ = false;
};

}  // namespace bd::updater
