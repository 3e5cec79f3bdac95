// Modal message boxes for both programs, always shown on the UI thread: a
// question from a worker is queued there and the worker waits for the answer.
// Shutdown() answers every open and later box with a refusal, so a closing
// program never waits on a box. Boxes are application-modal and stay on top
// (the system-modal boxes of the Windows programs).
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace bd::sys {

struct MessageBoxSpec {
    QString caption;
    QString text;
    QString acceptLabel = QStringLiteral("确定");
    QMessageBox::ButtonRole acceptRole = QMessageBox::AcceptRole;
    // Empty: the accept button alone (closing the box then counts as it too).
    QString rejectLabel;
    QMessageBox::ButtonRole rejectRole = QMessageBox::RejectRole;
};

class MessageBoxHost {
public:
    // Built on the UI thread, with a QApplication running there.
    MessageBoxHost();
    ~MessageBoxHost();
    MessageBoxHost(const MessageBoxHost&) = delete;
    MessageBoxHost& operator=(const MessageBoxHost&) = delete;

    // Any thread. True when the accept button was pressed; false after Shutdown.
    bool Show(const MessageBoxSpec& spec);
    // UI thread only.
    void Shutdown();

private:
    struct Pending {
        bool done = false;
        bool answer = false;
    };

    bool ShowBox(const MessageBoxSpec& spec);
    void Complete(const std::shared_ptr<Pending>& pending, bool answer);
    // Answers every waiting box with a refusal; mutex_ held.
    void RefuseAllLocked();

    std::mutex mutex_;
    std::condition_variable answered_;
    bool shutdown_ = false;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::vector<QPointer<QMessageBox>> openBoxes_;
    // Queued boxes run in its context, so none outlives this object.
    std::unique_ptr<QObject> context_;
};

}  // namespace bd::sys
