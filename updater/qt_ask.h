// The updater's questions as Qt message boxes, always shown on the UI thread.
// A worker's question waits for its answer; Shutdown() answers every open and
// later question with a refusal, so a closing updater never waits on a box.
#pragma once

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "updater/ask.h"

class QMessageBox;

namespace bd::updater {

class QtAsk : public IAsk {
public:
    QtAsk();
    ~QtAsk() override;

    void Inform(const std::u16string& text) override;
    bool AskYesNo(const std::u16string& text) override;
    bool AskOkCancel(const std::u16string& text, const std::u16string& okLabel) override;

    // UI thread only.
    void Shutdown();

private:
    enum class Kind { Inform, YesNo, OkCancel };
    struct Pending {
        bool done = false;
        bool answer = false;
    };

    bool Ask(Kind kind, const std::u16string& text, const std::u16string& okLabel);
    bool ShowBox(Kind kind, const std::u16string& text, const std::u16string& okLabel);
    void Complete(const std::shared_ptr<Pending>& pending, bool answer);

    std::mutex mutex_;
    std::condition_variable answered_;
    bool shutdown_ = false;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::vector<QPointer<QMessageBox>> openBoxes_;
    // Queued questions run in its context, so none outlives this object.
    std::unique_ptr<QObject> context_;
};

}  // namespace bd::updater
