#include "tests/shell/dialog/recording_frames.h"

#include <chrono>

#include "common/app_messages.h"
#include "common/qr_code_image.h"
#include "shell/dialog/main_dlg.h"

namespace bdtest {

RecordingPageFrame::~RecordingPageFrame() = default;

void RecordingPageFrame::Finish(std::uintptr_t wParam) {
    destroyed = true;
    if (dialog_ != nullptr) {
        dialog_->PostToMain(WM_WINDOW_CLOSED, wParam, pageId);
    }
}

RecordingLoginFrame::~RecordingLoginFrame() = default;

bool RecordingLoginFrame::PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard lock(mutex_);
    if (id == WM_QR_IMAGE_READY) {
        // The window takes the image record over.
        delete reinterpret_cast<QRCodeBitmap*>(lParam);
        lParam = 1;
    }
    posted_.push_back({id, wParam, lParam});
    changed_.notify_all();
    return true;
}

void RecordingLoginFrame::GetQRCodeScanCodeStatus(QRCodeStatusInfo status) {
    std::lock_guard lock(mutex_);
    statuses_.push_back(std::move(status));
    statusThreads_.push_back(std::this_thread::get_id());
    changed_.notify_all();
}

bool RecordingLoginFrame::WaitForStatuses(size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(15),
                             [&] { return statuses_.size() >= count; });
}

bool RecordingLoginFrame::WaitForPost(unsigned id) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(15), [&] {
        for (const auto& message : posted_) {
            if (message.id == id) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace bdtest
