// How soon a worker's web request ends once its thread's flag is set, against
// a server that takes the request and never answers (the request's own limit
// is 20 s). The flag is set at moments spread over the first 0.4 s of the
// wait. Prints the time from setting the flag to the request's return.
//
// Usage: transfer_cancel [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_args.h"
#include "common/server_interface.h"
#include "platform/sys/curl_policy.h"
#include "platform/sys/transfer_cancel.h"
#include "tests/support/silent_peer.h"

using bench::Clock;
using bench::IntArg;
using bench::Milliseconds;

int main(int argc, char** argv) {
    const int rounds = IntArg(argc, argv, "--rounds", 20);
    if (rounds < 1 || rounds > 1000) {
        std::fprintf(stderr, "usage: transfer_cancel [--rounds 1..1000]\n");
        return 2;
    }
    CurlGlobalScope curl;
    CServerInterface& client = CServerInterface::GetInstance();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        bdtest::SilentPeer peer;
        TransferCancel cancel;
        std::thread worker([&] {
            TransferCancelScope scope(cancel);
            std::string body;
            client.CurlGetRequest(peer.BaseUrl() + "/wait", body, {}, {}, nullptr, false);
        });
        if (!peer.WaitForRequest("/wait", std::chrono::seconds(10))) {
            std::fprintf(stderr, "the request never arrived\n");
            cancel.Cancel();
            worker.join();
            return 1;
        }
        // At some moment of the wait, not just after the request went out.
        std::this_thread::sleep_for(std::chrono::milliseconds(i * 37 % 400));
        const auto set = Clock::now();
        cancel.Cancel();
        worker.join();
        times.push_back(Milliseconds(Clock::now() - set));
    }
    std::sort(times.begin(), times.end());
    std::printf("requests called off: %d\n", rounds);
    std::printf("flag set to request ended: min %.1f ms, median %.1f ms, max %.1f ms\n",
                times.front(), times[times.size() / 2], times.back());
    std::printf("request time limit: 20000 ms\n");
    return 0;
}
