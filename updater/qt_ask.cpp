#include "updater/qt_ask.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace bd::updater {
namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

bool OnUiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

QtAsk::QtAsk() : context_(std::make_unique<QObject>()) {}

QtAsk::~QtAsk() = default;

void QtAsk::Inform(const std::u16string& text) {
    Ask(Kind::Inform, text, {});
}

bool QtAsk::AskYesNo(const std::u16string& text) {
    return Ask(Kind::YesNo, text, {});
}

bool QtAsk::AskOkCancel(const std::u16string& text, const std::u16string& okLabel) {
    return Ask(Kind::OkCancel, text, okLabel);
}

bool QtAsk::ShowBox(Kind kind, const std::u16string& text, const std::u16string& okLabel) {
    QMessageBox box;
    box.setWindowTitle(Q(kCaption));
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPushButton* accept = nullptr;
    switch (kind) {
        case Kind::Inform:
            accept = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            box.setEscapeButton(accept);
            break;
        case Kind::YesNo:
            accept = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
            box.setEscapeButton(box.addButton(QStringLiteral("否"), QMessageBox::NoRole));
            break;
        case Kind::OkCancel:
            accept = box.addButton(Q(okLabel), QMessageBox::AcceptRole);
            box.setEscapeButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
            break;
    }
    box.setDefaultButton(accept);
    {
        std::lock_guard lock(mutex_);
        if (shutdown_) {
            return false;
        }
        openBoxes_.emplace_back(&box);
    }
    box.exec();
    std::lock_guard lock(mutex_);
    std::erase_if(openBoxes_, [&](const QPointer<QMessageBox>& p) { return p == &box; });
    return !shutdown_ && box.clickedButton() == accept;
}

void QtAsk::Complete(const std::shared_ptr<Pending>& pending, bool answer) {
    std::lock_guard lock(mutex_);
    if (!pending->done) {
        pending->done = true;
        pending->answer = answer;
    }
    std::erase(pending_, pending);
    answered_.notify_all();
}

bool QtAsk::Ask(Kind kind, const std::u16string& text, const std::u16string& okLabel) {
    if (OnUiThread()) {
        return ShowBox(kind, text, okLabel);
    }
    auto pending = std::make_shared<Pending>();
    {
        std::lock_guard lock(mutex_);
        if (shutdown_) {
            return false;
        }
        pending_.push_back(pending);
    }
    QMetaObject::invokeMethod(
        context_.get(),
        [this, pending, kind, text, okLabel] {
            {
                std::lock_guard lock(mutex_);
                if (pending->done) {
                    return;  // answered by Shutdown before it could be shown
                }
            }
            Complete(pending, ShowBox(kind, text, okLabel));
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&] { return pending->done; });
    return pending->answer;
}

void QtAsk::Shutdown() {
    std::vector<QPointer<QMessageBox>> boxes;
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
        for (auto& pending : pending_) {
            pending->done = true;
            pending->answer = false;
        }
        pending_.clear();
        boxes = openBoxes_;
        answered_.notify_all();
    }
    for (auto& box : boxes) {
        if (box) {
            box->reject();
        }
    }
}

}  // namespace bd::updater
