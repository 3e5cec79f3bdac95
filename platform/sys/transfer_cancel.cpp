#include "platform/sys/transfer_cancel.h"

namespace {

thread_local const TransferCancel* t_cancel = nullptr;

int OnProgress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<const TransferCancel*>(cancel)->Cancelled() ? 1 : 0;
}

}  // namespace

TransferCancelScope::TransferCancelScope(const TransferCancel& cancel) : previous_(t_cancel) {
    t_cancel = &cancel;
}

TransferCancelScope::~TransferCancelScope() {
    t_cancel = previous_;
}

bool TransferCalledOff() {
    return t_cancel != nullptr && t_cancel->Cancelled();
}

bool WatchTransferCancel(CURL* handle) {
    if (t_cancel == nullptr) {
        return true;
    }
    return curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_XFERINFODATA, t_cancel) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}
