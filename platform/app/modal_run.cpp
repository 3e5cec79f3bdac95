/*
 * Blocks the caller in a nested event loop until End, called from something that loop serves,
 * makes it exit.
 */
#include "platform/app/modal_run.h"

#include <QEventLoop>

namespace bd::app {

int ModalRun::Run(QWidget* owner) {
    if (ended_) {
        ended_ = false;
        return result_;
    }
    // The owner may be deleted while the loop runs; this pointer then turns null and the
    // re-enabling is skipped.
    QPointer<QWidget> guardedOwner = owner;
    const bool ownerWasEnabled = owner != nullptr && owner->isEnabled();
    if (ownerWasEnabled) {
        owner->setEnabled(false);
    }
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    ended_ = false;
    if (ownerWasEnabled && guardedOwner) {
        guardedOwner->setEnabled(true);
    }
    return result_;
}

void ModalRun::End(int result) {
    result_ = result;
    if (loop_ != nullptr) {
        loop_->exit(0);
    } else {
        ended_ = true;
    }
}

}  // namespace bd::app
