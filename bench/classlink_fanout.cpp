// Fan-out of one command to many device stand-ins on loopback. A share-screen
// frame far larger than the little room the kernel frees for a stalled peer
// (one that accepts but never reads, its send buffer already full) keeps the
// workers of stalled devices waiting, while each live device has its own.
//
// Prints, for passes to the live devices alone and passes to the same live
// devices among stalled ones (interleaved, several rounds): the time from the
// start of the pass until each live device has the whole frame (median and
// max over the devices), and when the pass returned, against the time limit.
//
// Usage: classlink_fanout [--devices N] [--stalled K] [--limit-ms M] [--rounds R]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_args.h"
#include "classlink/teacher_cmd_link.h"
#include "tests/classlink/fake_device.h"

namespace {

using bench::Clock;
using bench::IntArg;
using bench::Milliseconds;

struct Device {
    std::unique_ptr<bdtest::FakeDevice> standIn;
    int fd = -1;
};

// What one kind of pass gave over all rounds.
struct Samples {
    std::vector<double> wholeFrame;  // per live device and round
    std::vector<double> pass;        // per round
    int missing = 0;                 // live devices without their frame
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Max(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    const int liveCount = IntArg(argc, argv, "--devices", 50);
    const int stalledCount = IntArg(argc, argv, "--stalled", 10);
    const int limitMs = IntArg(argc, argv, "--limit-ms", 1000);
    const int rounds = IntArg(argc, argv, "--rounds", 3);
    if (liveCount < 1 || liveCount > 200 || stalledCount < 1 || stalledCount > 100 || limitMs < 1 ||
        rounds < 1 || rounds > 20) {
        std::fprintf(stderr,
                     "usage: classlink_fanout [--devices 1..200] [--stalled 1..100] "
                     "[--limit-ms M] [--rounds 1..20]\n");
        return 2;
    }
    const std::string shareText(256 * 1024, 's');
    const std::size_t frame = 8 + shareText.size();

    std::vector<Device> live(static_cast<std::size_t>(liveCount));
    for (int i = 0; i < liveCount; ++i) {
        bdtest::FakeDevice::Options options;
        options.address = "127.0.0." + std::to_string(10 + i);
        live[i].standIn = std::make_unique<bdtest::FakeDevice>(options);
        live[i].fd = bdtest::ConnectTo(*live[i].standIn);
        if (live[i].fd < 0) {
            std::fprintf(stderr, "cannot connect to %s\n", options.address.c_str());
            return 1;
        }
    }
    std::vector<Device> stalled;  // fresh ones each round; they read only at the end

    CmdLinkOptions options;
    options.timeLimit = std::chrono::milliseconds(limitMs);
    CTeacherCmdLink link(options);
    link.SetShareText(shareText);

    int framesSent = 0;
    // One pass to the sockets; the times until each live device has its frame.
    auto runPass = [&](const std::vector<int>& sockets, Samples& samples) {
        const auto start = Clock::now();
        link.TeacherSendCMDInfo(sockets, CMD_SHARE_SCREEN);
        samples.pass.push_back(Milliseconds(Clock::now() - start));
        ++framesSent;
        for (const Device& d : live) {
            if (!d.standIn->WaitForBytes(framesSent * frame, std::chrono::seconds(30))) {
                ++samples.missing;
                continue;
            }
            samples.wholeFrame.push_back(
                Milliseconds(d.standIn->Connections().at(0).lastByteAt - start));
        }
    };

    Samples alone;
    Samples among;
    for (int round = 0; round < rounds; ++round) {
        std::vector<int> liveSockets;
        for (const Device& d : live) {
            liveSockets.push_back(d.fd);
        }
        runPass(liveSockets, alone);

        // The stalled devices spread among the live ones.
        std::vector<int> mixed;
        const int every = std::max(1, liveCount / stalledCount);
        int added = 0;
        for (int i = 0; i < liveCount; ++i) {
            if (i % every == 0 && added < stalledCount) {
                bdtest::FakeDevice::Options stall;
                stall.address = "127.0.1." + std::to_string(1 + added);
                stall.receiveBuffer = 4096;
                stall.reading = false;
                Device d;
                d.standIn = std::make_unique<bdtest::FakeDevice>(stall);
                d.fd = bdtest::ConnectTo(*d.standIn, 4096);
                if (d.fd < 0) {
                    std::fprintf(stderr, "cannot connect to %s\n", stall.address.c_str());
                    return 1;
                }
                bdtest::FillSendBuffer(d.fd);
                mixed.push_back(d.fd);
                stalled.push_back(std::move(d));
                ++added;
            }
            mixed.push_back(live[i].fd);
        }
        runPass(mixed, among);
    }

    // Let the workers still held by stalled devices finish.
    for (Device& d : stalled) {
        d.standIn->StartReading();
    }
    const bool drained = CTeacherCmdLink::WaitForAllWorkers(std::chrono::seconds(30));
    for (Device& d : live) {
        ::close(d.fd);
    }
    for (Device& d : stalled) {
        ::close(d.fd);
    }

    std::printf(
        "classlink_fanout: %d live devices on loopback, a %zu KiB share-screen frame each, "
        "time limit %d ms, %d rounds\n",
        liveCount, shareText.size() / 1024, limitMs, rounds);
    std::printf("  %-22s %-21s    %s\n", "", "live device has it all", "pass returned");
    std::printf("  %-22s %10s %10s    %10s %10s\n", "", "median", "max", "median", "max");
    auto row = [&](const char* what, const Samples& s) {
        std::printf("  %-22s %7.1f ms %7.1f ms    %7.1f ms %7.1f ms", what, Median(s.wholeFrame),
                    Max(s.wholeFrame), Median(s.pass), Max(s.pass));
        if (s.missing > 0) {
            std::printf("  (%d frames missing)", s.missing);
        }
        std::printf("\n");
    };
    row("live devices alone", alone);
    const std::string label = "among " + std::to_string(stalledCount) + " stalled";
    row(label.c_str(), among);
    const double longest = Max(among.pass);
    std::printf(
        "  bounded by the limit:  %s (among stalled devices the pass returned after at "
        "most %.1f ms, %.2f x the limit)\n",
        longest < limitMs * 1.25 ? "yes" : "NO", longest, longest / limitMs);
    std::printf("  workers held by stalled devices ended once those read: %s\n",
                drained ? "yes" : "no");
    return drained && alone.missing == 0 && among.missing == 0 ? 0 : 1;
}
