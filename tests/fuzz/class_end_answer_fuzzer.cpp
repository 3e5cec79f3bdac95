// libFuzzer target: any bytes as the activity server's whole answer to a
// class end, through libcurl as the client receives them.
#include <cstddef>
#include <cstdint>

#include "common/server_interface.h"
#include "common/service_settings.h"
#include "platform/sys/curl_policy.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/raw_http_peer.h"

namespace {

bdfuzz::RawHttpPeer& Peer() {
    static CurlGlobalScope curl;
    static bdfuzz::RawHttpPeer peer;
    static const bool configured = [] {
        ServiceSettings settings;
        settings.activityServer1 = peer.BaseUrl();
        settings.activityServer2 = peer.BaseUrl();
        SetServiceSettings(settings);
        // An answer that never ends costs a second, not the default twenty.
        TransferLimits limits;
        limits.connect = std::chrono::milliseconds(1000);
        limits.total = std::chrono::milliseconds(1000);
        CServerInterface::GetInstance().SetTimeLimits(limits);
        return true;
    }();
    (void)configured;
    return peer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Peer().Answer(bdfuzz::AsText(data, size));
    CServerInterface::GetInstance().QuestFinishedClass(L"33", L"11", L"22", 1);
    return 0;
}
