#include "updater/update_app.h"

#include <QApplication>
#include <QEventLoop>

#include "updater/diagnostics.h"
#include "updater/qt_ask.h"
#include "updater/update_check.h"
#include "updater/update_dialog.h"

namespace bd::updater {

CtwUpdateApp::CtwUpdateApp(UpdateJob& job, UpdaterSettings settings, Options options)
    : job_(job), settings_(std::move(settings)), options_(std::move(options)) {
    if (options_.ask == nullptr) {
        qtAsk_ = std::make_unique<QtAsk>();
        ask_ = qtAsk_.get();
    } else {
        ask_ = options_.ask;
    }
}

CtwUpdateApp::~CtwUpdateApp() {
    ExitInstance();
}

bool CtwUpdateApp::InitInstance(const std::u16string& commandLine) {
    switch (lock_.Acquire(kInstanceLockName)) {
        case bd::sys::InstanceLock::Result::Acquired:
            break;
        case bd::sys::InstanceLock::Result::HeldElsewhere:
            return false;
        case bd::sys::InstanceLock::Result::Unavailable:
            // No lock to be had is no other updater.
            UpdaterDebugText("InitInstance() | no single-instance lock\r\n");
            break;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("塔维鹰堂更新程序"));
    // A question box closed while the window is hidden must not end the program.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->setQuitOnLastWindowClosed(false);
    }
    checkResult_ = RunUpdateCheck(job_, settings_, *ask_, commandLine);
    if (checkResult_ != 1) {
        return false;
    }
    tray_ = options_.makeTray ? options_.makeTray() : std::make_unique<QtUpdaterTray>();
    dialog_ =
        std::make_unique<CtwUpdateDlg>(job_, *tray_, [this](IUpdateWindow& w) { StartWorker(w); });
    dialog_->OnInitDialog();
    return true;
}

void CtwUpdateApp::StartWorker(IUpdateWindow& window) {
    worker_ = std::make_unique<WorkerContext>(WorkerContext{job_, settings_, *ask_, window});
    std::promise<void> done;
    workerDone_ = done.get_future();
    job_.workerThread = std::thread([ctx = worker_.get(), done = std::move(done)]() mutable {
        DownloadThread(*ctx);
        done.set_value();
    });
}

void CtwUpdateApp::Run() {
    if (!dialog_ || dialog_->ended()) {
        return;
    }
    QEventLoop loop;
    QObject::connect(dialog_.get(), &CtwUpdateDlg::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool CtwUpdateApp::ExitInstance() {
    job_.cancelEvent = true;
    if (qtAsk_) {
        qtAsk_->Shutdown();
    }
    if (job_.workerThread.joinable()) {
        if (workerDone_.valid() &&
            workerDone_.wait_for(options_.workerJoinLimit) != std::future_status::ready) {
            return false;  // still inside a call: the caller ends the process
        }
        job_.workerThread.join();
    }
    dialog_.reset();
    tray_.reset();
    lock_.Release();
    return true;
}

}  // namespace bd::updater
