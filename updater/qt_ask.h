// The updater's questions as Qt message boxes, always shown on the UI thread
// (platform/sys MessageBoxHost). Shutdown() answers every open and later
// question with a refusal, so a closing updater never waits on a box.
#pragma once

#include "platform/sys/message_box_host.h"
#include "updater/ask.h"

namespace bd::updater {

class QtAsk : public IAsk {
public:
    void Inform(const std::u16string& text) override;
    bool AskYesNo(const std::u16string& text) override;
    bool AskOkCancel(const std::u16string& text, const std::u16string& okLabel) override;

    // UI thread only.
    void Shutdown() { host_.Shutdown(); }

private:
    bd::sys::MessageBoxHost host_;
};

}  // namespace bd::updater
