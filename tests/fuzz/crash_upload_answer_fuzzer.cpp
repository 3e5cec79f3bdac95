// libFuzzer target: any bytes as the collection server's whole answer to the
// upload of a pending crash report, through libcurl as the client receives them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/crash/crash_reporter.h"
#include "platform/sys/curl_policy.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/raw_http_peer.h"

namespace {

bdfuzz::RawHttpPeer& Peer() {
    static CurlGlobalScope curl;
    static bdfuzz::RawHttpPeer peer;
    return peer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Peer().Answer(bdfuzz::AsText(data, size));
    // One pending report; an accepted one is deleted, so it is made anew each time.
    const std::string reports = bdfuzz::WorkFolder() + "CrashReports";
    const std::string folder = reports + "/crash-20240101-000000-1";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/report.txt") << "Application: Brightdesk\nVersion: 2.1.6.20855\n\n";
    std::ofstream(folder + "/UILog.txt") << "log\n";
    bd::crash::UploadPendingReports(reports, Peer().BaseUrl() + "/crash/upload", "", nullptr);
    return 0;
}
