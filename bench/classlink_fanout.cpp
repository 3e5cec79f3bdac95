// Fan-out of one command to many device stand-ins on loopback, some of them
// stalled (they accept but never read, with the send buffer already full). The
// command is a share-screen frame far larger than the little room the kernel
// still frees for a stalled peer, so those workers really wait.
// Prints the wall time of one parallel send pass beside the time limit and
// beside sending to the same devices one by one, each under the same limit.
//
// Usage: classlink_fanout [--devices N] [--stalled K] [--limit-ms M]
#include <unistd.h>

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
    std::size_t filler = 0;
    bool stalled = false;
};

}  // namespace

int main(int argc, char** argv) {
    const int count = IntArg(argc, argv, "--devices", 60);
    const int stalledCount = IntArg(argc, argv, "--stalled", 10);
    const int limitMs = IntArg(argc, argv, "--limit-ms", 1000);
    if (count < 1 || count > 200 || stalledCount < 0 || stalledCount > count || limitMs < 1) {
        std::fprintf(stderr,
                     "usage: classlink_fanout [--devices 1..200] [--stalled K] "
                     "[--limit-ms M]\n");
        return 2;
    }

    std::vector<Device> devices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Device& d = devices[static_cast<std::size_t>(i)];
        // Stalled devices are spread among the others.
        d.stalled = stalledCount > 0 && i % (count / stalledCount) == 0 &&
                    i / (count / stalledCount) < stalledCount;
        bdtest::FakeDevice::Options options;
        options.address = "127.0.0." + std::to_string(10 + i);
        if (d.stalled) {
            options.receiveBuffer = 4096;
            options.reading = false;
        }
        d.standIn = std::make_unique<bdtest::FakeDevice>(options);
        d.fd = bdtest::ConnectTo(*d.standIn, d.stalled ? 4096 : 0);
        if (d.fd < 0) {
            std::fprintf(stderr, "cannot connect to %s\n", options.address.c_str());
            return 1;
        }
        if (d.stalled) {
            d.filler = bdtest::FillSendBuffer(d.fd);
        }
    }

    CmdLinkOptions options;
    options.timeLimit = std::chrono::milliseconds(limitMs);
    CTeacherCmdLink link(options);
    const std::string shareText(256 * 1024, 's');
    link.SetShareText(shareText);
    std::vector<int> sockets;
    for (int i = 0; i < count; ++i) {
        link.AddClient(devices[static_cast<std::size_t>(i)].fd, {i + 1, L"", L""});
        sockets.push_back(devices[static_cast<std::size_t>(i)].fd);
    }

    const auto passStart = Clock::now();
    link.TeacherSendCMDInfo(sockets, CMD_SHARE_SCREEN);
    const double parallel = Milliseconds(Clock::now() - passStart);

    int delivered = 0;
    int live = 0;
    for (const Device& d : devices) {
        if (!d.stalled) {
            ++live;
            delivered += link.ClientStatus(d.fd) == kClientStatusSuccess ? 1 : 0;
        }
    }

    // One device per pass: every stalled device holds the caller for the limit.
    const auto serialStart = Clock::now();
    for (const Device& d : devices) {
        link.TeacherSendCMDInfo({d.fd}, CMD_SHARE_SCREEN);
    }
    const double oneByOne = Milliseconds(Clock::now() - serialStart);

    for (Device& d : devices) {
        d.standIn->StartReading();
    }
    const bool drained = CTeacherCmdLink::WaitForAllWorkers(std::chrono::seconds(30));
    int complete = 0;
    for (Device& d : devices) {
        complete +=
            d.standIn->WaitForBytes(d.filler + 2 * (8 + shareText.size()), std::chrono::seconds(5))
                ? 1
                : 0;
        ::close(d.fd);
    }

    std::printf("classlink_fanout: %d devices on loopback, %d stalled, time limit %d ms\n", count,
                stalledCount, limitMs);
    std::printf("  parallel pass:  %9.1f ms  (%.2f x the limit; %d of %d live devices served)\n",
                parallel, parallel / limitMs, delivered, live);
    std::printf("  one by one:     %9.1f ms  (%.2f x the limit; %d single-device passes)\n",
                oneByOne, oneByOne / limitMs, count);
    std::printf("  one by one / parallel: %.1f\n", oneByOne / parallel);
    std::printf(
        "  late workers finished after the stalled devices read: %s; "
        "devices with both frames: %d of %d\n",
        drained ? "yes" : "no", complete, count);
    return drained && complete == count ? 0 : 1;
}
