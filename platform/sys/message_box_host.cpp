/*
 * Shows modal boxes on the UI thread and hands the answer to whichever thread asked. A call on the
 * UI thread runs the box directly. A call from another thread lists a shared Pending entry, queues
 * the box and sleeps until Complete or RefuseAllLocked marks the entry done. The mutex guards the
 * shutdown flag and both lists, and is free while a box runs its event loop.
 */
#include "platform/sys/message_box_host.h"

#include <QPushButton>

#include "platform/app/ui_thread.h"

namespace bd::sys {

MessageBoxHost::MessageBoxHost() : context_(std::make_unique<QObject>()) {}

MessageBoxHost::~MessageBoxHost() {
    // Queued boxes die with the context; their workers must not wait on them.
    std::lock_guard lock(mutex_);
    RefuseAllLocked();
}

void MessageBoxHost::RefuseAllLocked() {
    shutdown_ = true;
    for (auto& pending : pending_) {
        pending->done = true;
        pending->answer = false;
    }
    // Each waiting worker has its own shared_ptr, so its answer stays readable after the list is
    // cleared.
    pending_.clear();
    answered_.notify_all();
}

bool MessageBoxHost::ShowBox(const MessageBoxSpec& spec) {
    QMessageBox box;
    box.setWindowTitle(spec.caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(spec.text);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPushButton* accept = box.addButton(spec.acceptLabel, spec.acceptRole);
    if (spec.rejectLabel.isEmpty()) {
        box.setEscapeButton(accept);
    } else {
        box.setEscapeButton(box.addButton(spec.rejectLabel, spec.rejectRole));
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
    // With a single button, closing the box counts as accept, so shutdown_ is tested too: a box
    // ended by Shutdown still reads as refused.
    return !shutdown_ && box.clickedButton() == accept;
}

void MessageBoxHost::Complete(const std::shared_ptr<Pending>& pending, bool answer) {
    std::lock_guard lock(mutex_);
    // A refusal given while the box was open stands; the box's own answer comes too late to change
    // it.
    if (!pending->done) {
        pending->done = true;
        pending->answer = answer;
    }
    std::erase(pending_, pending);
    answered_.notify_all();
}

bool MessageBoxHost::Show(const MessageBoxSpec& spec) {
    if (bd::app::OnUiThread()) {
        return ShowBox(spec);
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
        [this, pending, spec] {
            {
                std::lock_guard lock(mutex_);
                if (pending->done) {
                    return;  // answered by Shutdown before it could be shown
                }
            }
            Complete(pending, ShowBox(spec));
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&] { return pending->done; });
    return pending->answer;
}

void MessageBoxHost::Shutdown() {
    std::vector<QPointer<QMessageBox>> boxes;
    {
        std::lock_guard lock(mutex_);
        RefuseAllLocked();
        // Copied so that the boxes are rejected without the mutex, which ShowBox takes again once
        // exec returns.
        boxes = openBoxes_;
    }
    for (auto& box : boxes) {
        if (box) {
            box->reject();
        }
    }
}

}  // namespace bd::sys
