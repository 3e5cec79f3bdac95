// The link against device stand-ins listening on loopback addresses.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "classlink/teacher_cmd_link.h"
#include "tests/classlink/fake_device.h"
#include "tests/classlink/wire_bytes.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using bdtest::FakeDevice;
using bdtest::Hex;
using bdtest::WireBytes;

const std::string kBroadcast = WireBytes({0x05, 0, 0, 0, 0x01, 0x01, 0, 0});
constexpr auto kWait = 10s;

CmdLinkOptions Options(std::chrono::milliseconds limit = 5000ms, int port = 7003) {
    CmdLinkOptions options;
    options.port = port;
    options.timeLimit = limit;
    return options;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Closes the client end so the device sees EOF, and answers what it received.
std::string Delivered(const FakeDevice& device, int& fd) {
    ::close(fd);
    fd = -1;
    EXPECT_TRUE(device.WaitForAllClosed(kWait));
    return device.Bytes();
}

// A device that takes nothing, and a client socket to it whose send buffer is
// already full. The kernel still frees a little room after that, so a frame
// that must block is far larger than that slack (kStallingText).
struct StalledDevice {
    StalledDevice() : device({.receiveBuffer = 4096, .reading = false}) {
        fd = bdtest::ConnectTo(device, 4096);
        filler = fd >= 0 ? bdtest::FillSendBuffer(fd) : 0;
    }
    ~StalledDevice() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FakeDevice device;
    int fd = -1;
    std::size_t filler = 0;
};

std::string Repeat(std::size_t n) {
    std::string text(n, ' ');
    for (std::size_t i = 0; i < n; ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    return text;
}

const std::string kStallingText = Repeat(256 * 1024);
const std::string kStallingFrame = WireBytes({0x04, 0, 0, 0, 0, 0, 0x04, 0}) + kStallingText;

class LinkNetTest : public testing::Test {
protected:
    ~LinkNetTest() override { EXPECT_TRUE(CTeacherCmdLink::WaitForAllWorkers(kWait)); }
    bdtest::DebugCapture debug_;
};

struct FrameCase {
    const char* name;
    std::function<int(CTeacherCmdLink&, int fd)> send;
    std::string wire;
};

TEST_F(LinkNetTest, EachCommandPutsItsExactFrameOnTheWire) {
    bdtest::TempDir web;
    std::filesystem::create_directories(web.path() / "nginx" / "www");
    const auto source = web.Write("clip.mp4", "movie");
    const std::string json =
        R"({"fileId":"12","fileName":"a","stuffix":"mp4","fileSize":"100","fileUrl":"/video/a.mp4"})";
    auto withFile = [&](CTeacherCmdLink& link) {
        LocalFileInfo info;
        info.fileId = L"12";
        info.fileName = L"a";
        info.suffix = L"mp4";
        info.path = source.wstring();
        info.fileSize = 100;
        link.SetStudents({1});
        return link.SendLocalFile(info, nullptr, 0);
    };
    const std::string longText = Repeat(300000);  // 0x000493E0 bytes
    const FrameCase cases[] = {
        {"broadcast to all", [](CTeacherCmdLink& l, int) { return l.TeacherSendCMDToAll(); },
         kBroadcast},
        {"lock", [](CTeacherCmdLink& l, int fd) { return l.TeacherSendCMDInfo({fd}, 6); },
         WireBytes({0x06, 0, 0, 0, 0, 0, 0, 0})},
        {"unlock", [](CTeacherCmdLink& l, int fd) { return l.TeacherSendCMDInfo({fd}, 7); },
         WireBytes({0x07, 0, 0, 0, 0, 0, 0, 0})},
        {"share, empty text",
         [](CTeacherCmdLink& l, int fd) { return l.TeacherSendCMDInfo({fd}, 4); },
         WireBytes({0x04, 0, 0, 0, 0, 0, 0, 0})},
        {"share, ten bytes",
         [](CTeacherCmdLink& l, int fd) {
             l.SetShareText("0123456789");
             return l.TeacherSendCMDInfo({fd}, 4);
         },
         WireBytes({0x04, 0, 0, 0, 0x0A, 0, 0, 0}) + "0123456789"},
        {"share, text up to its NUL",
         [](CTeacherCmdLink& l, int fd) {
             l.SetShareText(std::string("abc\0def", 7));
             return l.TeacherSendCMDInfo({fd}, 4);
         },
         WireBytes({0x04, 0, 0, 0, 0x03, 0, 0, 0}) + "abc"},
        {"share, long text",
         [&](CTeacherCmdLink& l, int fd) {
             l.SetShareText(longText);
             return l.TeacherSendCMDInfo({fd}, 4);
         },
         WireBytes({0x04, 0, 0, 0, 0xE0, 0x93, 0x04, 0}) + longText},
        {"local file",
         [&](CTeacherCmdLink& l, int fd) {
             EXPECT_EQ(withFile(l), 0);
             return l.TeacherSendCMDInfo({fd}, 0);
         },
         WireBytes({0, 0, 0, 0, 0x58, 0, 0, 0}) + json},
        {"local file to selected",
         [&](CTeacherCmdLink& l, int) {
             EXPECT_EQ(withFile(l), 0);
             return l.TeacherSendCMDToSelected({1});
         },
         WireBytes({0, 0, 0, 0, 0x58, 0, 0, 0}) + json},
    };
    ASSERT_EQ(json.size(), 0x58u);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device({});
        int fd = bdtest::ConnectTo(device);
        ASSERT_GE(fd, 0);
        CmdLinkOptions options = Options();
        options.webDataFolder = web.path().string();
        CTeacherCmdLink link(options);
        link.AddClient(fd, {1, L"", L""});
        EXPECT_EQ(c.send(link, fd), 0);
        EXPECT_EQ(link.ClientStatus(fd), 5);
        EXPECT_EQ(Hex(Delivered(device, fd)), Hex(c.wire));
    }
}

TEST_F(LinkNetTest, CodesWithoutAFrameSendNothing) {
    FakeDevice device({});
    int fd = bdtest::ConnectTo(device);
    ASSERT_GE(fd, 0);
    CTeacherCmdLink link(Options());
    link.AddClient(fd, {1, L"", L""});
    // Code 0 sends nothing while no file is prepared.
    for (const int code : {1, 2, 3, 8, -1, 0}) {
        EXPECT_EQ(link.DispatchClientCmd(fd, code), 1) << code;
    }
    // A length beyond the payload is refused, never read past its end.
    EXPECT_EQ(link.SendJsonData(fd, 4, 100, "short", 100), 1);
    EXPECT_EQ(link.SendJsonData(fd, 4, 5, "short", -1), 1);
    EXPECT_EQ(link.ClientStatus(fd), 0);
    EXPECT_EQ(Hex(Delivered(device, fd)), "");
    EXPECT_EQ(Count(debug_.text(), "SendData | ErrorCode"), 0u);
}

TEST_F(LinkNetTest, PendingAddressesGetOneBroadcastAndAreClosed) {
    auto devices = bdtest::DevicesOnOnePort({"127.0.0.2", "127.0.0.3"});
    const int port = devices.front()->port();
    CTeacherCmdLink link(Options(5000ms, port));
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.9"}) {
        link.AddPendingIp(address);
    }
    testing::internal::CaptureStdout();
    // No registered device (1) and a pending pass that reached two (0).
    EXPECT_EQ(link.TeacherSendCMDToAll(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(out, "connect error !"), 1u) << out;
    EXPECT_TRUE(link.PendingIps().empty());
    for (const auto& device : devices) {
        SCOPED_TRACE(device->address());
        ASSERT_TRUE(device->WaitForAllClosed(kWait));
        const auto connections = device->Connections();
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_TRUE(connections[0].eof);
        EXPECT_EQ(Hex(connections[0].bytes), Hex(kBroadcast));
    }
}

TEST_F(LinkNetTest, SendOperationsAddUpTheirPasses) {
    enum class Pending { kNone, kRefused, kListening };
    struct Case {
        bool client;
        Pending pending;
        bool selected;
        int result;
    };
    const Case cases[] = {
        {false, Pending::kRefused, false, 2}, {true, Pending::kListening, false, 0},
        {true, Pending::kRefused, false, 1},  {false, Pending::kRefused, true, 2},
        {true, Pending::kListening, true, 0}, {true, Pending::kNone, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client << int(c.pending) << c.selected);
        FakeDevice clientDevice({});
        FakeDevice pendingDevice({.address = "127.0.0.4"});
        int fd = bdtest::ConnectTo(clientDevice);
        ASSERT_GE(fd, 0);
        CTeacherCmdLink link(Options(5000ms, pendingDevice.port()));
        if (c.client) {
            link.AddClient(fd, {3, L"", L""});
        }
        if (c.pending != Pending::kNone) {
            link.AddPendingIp(c.pending == Pending::kListening ? "127.0.0.4" : "127.0.0.9");
            link.AddPendingIp("127.0.0.9");
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.selected ? link.TeacherSendCMDToSelected({3}) : link.TeacherSendCMDToAll(),
                  c.result);
        testing::internal::GetCapturedStdout();
        if (c.pending == Pending::kListening) {
            ASSERT_TRUE(pendingDevice.WaitForAllClosed(kWait));
            EXPECT_EQ(Hex(pendingDevice.Bytes()), Hex(kBroadcast));
        }
        ::close(fd);
    }
}

TEST_F(LinkNetTest, ExcludedDeviceIsSkippedOnce) {
    FakeDevice first({});
    FakeDevice second({});
    int fd1 = bdtest::ConnectTo(first);
    int fd2 = bdtest::ConnectTo(second);
    ASSERT_GE(fd1, 0);
    ASSERT_GE(fd2, 0);
    CTeacherCmdLink link(Options());
    link.AddClient(fd1, {1, L"", L""});
    link.AddClient(fd2, {2, L"", L""});
    link.SetExcludedIds({2});
    EXPECT_EQ(link.TeacherSendCMDToAll(), 0);
    EXPECT_EQ(link.ClientStatus(fd2), 0);
    EXPECT_EQ(link.TeacherSendCMDToAll(), 0);
    EXPECT_EQ(link.ClientStatus(fd2), 5);
    EXPECT_EQ(Hex(Delivered(first, fd1)), Hex(kBroadcast + kBroadcast));
    EXPECT_EQ(Hex(Delivered(second, fd2)), Hex(kBroadcast));
}

TEST_F(LinkNetTest, StalledDeviceEndsThePassAtTheLimitAndTheOthersGetTheirFrame) {
    FakeDevice first({});
    FakeDevice second({});
    StalledDevice stalled;
    ASSERT_GT(stalled.filler, 0u);
    int fd1 = bdtest::ConnectTo(first);
    int fd2 = bdtest::ConnectTo(second);
    CTeacherCmdLink link(Options(300ms));
    for (const int fd : {fd1, stalled.fd, fd2}) {
        link.AddClient(fd, {fd, L"", L""});
    }
    link.SetShareText(kStallingText);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.TeacherSendCMDInfo({fd1, stalled.fd, fd2}, 4), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3000ms);
    EXPECT_EQ(link.ClientStatus(fd1), 5);
    EXPECT_EQ(link.ClientStatus(fd2), 5);
    EXPECT_EQ(link.ClientStatus(stalled.fd), 0);
    EXPECT_EQ(Hex(Delivered(first, fd1)), Hex(kStallingFrame));
    EXPECT_EQ(Hex(Delivered(second, fd2)), Hex(kStallingFrame));

    // The late worker finishes its frame once the device reads.
    stalled.device.StartReading();
    ASSERT_TRUE(CTeacherCmdLink::WaitForAllWorkers(kWait));
    EXPECT_EQ(link.ClientStatus(stalled.fd), 5);
    ASSERT_TRUE(stalled.device.WaitForBytes(stalled.filler + kStallingFrame.size(), kWait));
    EXPECT_EQ(Hex(stalled.device.Bytes().substr(stalled.filler)), Hex(kStallingFrame));
}

// A pass to the stalled device ends at its limit and leaves its worker
// sending; then the link goes.
void LeaveAWorkerSending(const StalledDevice& stalled) {
    CTeacherCmdLink link(Options(100ms));
    link.AddClient(stalled.fd, {1, L"", L""});
    link.SetShareText(kStallingText);
    EXPECT_EQ(link.TeacherSendCMDInfo({stalled.fd}, 4), 0);
}

TEST_F(LinkNetTest, LinkCanGoWhileAWorkerIsStillSending) {
    StalledDevice stalled;
    ASSERT_GT(stalled.filler, 0u);
    LeaveAWorkerSending(stalled);
    stalled.device.StartReading();
    ASSERT_TRUE(CTeacherCmdLink::WaitForAllWorkers(kWait));
    ASSERT_TRUE(stalled.device.WaitForBytes(stalled.filler + kStallingFrame.size(), kWait));
    EXPECT_EQ(Hex(stalled.device.Bytes().substr(stalled.filler)), Hex(kStallingFrame));
    EXPECT_EQ(Count(debug_.text(), "sendata json success!"), 1u);
}

TEST_F(LinkNetTest, TheEndOfTheProgramsUseCutsAWorkerStillSendingAndJoinsIt) {
    StalledDevice stalled;
    ASSERT_GT(stalled.filler, 0u);
    LeaveAWorkerSending(stalled);
    // Returns once the worker has been joined: none is left running.
    CTeacherCmdLink::EndAllWorkers();
    EXPECT_TRUE(CTeacherCmdLink::WaitForAllWorkers(0ms));
    // The device sees the connection end with the frame cut short.
    stalled.device.StartReading();
    ASSERT_TRUE(stalled.device.WaitForAllClosed(kWait));
    EXPECT_LT(stalled.device.Bytes().size(), stalled.filler + kStallingFrame.size());
    EXPECT_EQ(Count(debug_.text(), "sendata json success!"), 0u);
}

TEST_F(LinkNetTest, TwoFramesToOneDeviceArriveWhole) {
    FakeDevice device({.receiveBuffer = 16384, .readChunk = 16384});
    int fd = bdtest::ConnectTo(device, 16384);
    ASSERT_GE(fd, 0);
    std::string text(2 * 1024 * 1024 + 17, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(1 + (i * 7919) % 251);
    }
    CTeacherCmdLink link(Options(30000ms));
    link.AddClient(fd, {7, L"", L""});
    link.SetShareText(text);
    EXPECT_EQ(link.TeacherSendCMDInfo(link.FindClientSockets({7, 7}), 4), 0);
    const std::string wire = Delivered(device, fd);
    const std::size_t frame = 8 + text.size();
    ASSERT_EQ(wire.size(), 2 * frame);
    for (std::size_t at = 0; at < wire.size(); at += frame) {
        EXPECT_EQ(bdtest::ReadLe32(wire, at), 4);
        EXPECT_EQ(bdtest::ReadLe32(wire, at + 4), static_cast<std::int32_t>(text.size()));
        EXPECT_TRUE(wire.compare(at + 8, text.size(), text) == 0) << "frame at " << at;
    }
    EXPECT_EQ(Count(debug_.text(), "sendata json success!"), 2u);
}

TEST_F(LinkNetTest, DeviceThatIsGoneFailsTheSendWithoutKillingTheProgram) {
    FakeDevice device({});
    int fd = bdtest::ConnectTo(device);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(device.WaitForConnections(1, kWait));
    device.ResetNow();
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    ASSERT_NE(p.revents & (POLLHUP | POLLERR), 0);
    CTeacherCmdLink link(Options());
    link.AddClient(fd, {1, L"", L""});
    // The second send meets a closed connection: without care, SIGPIPE.
    EXPECT_EQ(link.DispatchClientCmd(fd, 6), 1);
    EXPECT_EQ(link.DispatchClientCmd(fd, 5), 1);
    EXPECT_EQ(link.TeacherSendCMDInfo({fd}, 4), 0);
    EXPECT_EQ(link.ClientStatus(fd), 0);
    const std::string debug = debug_.text();
    EXPECT_EQ(Count(debug, "SendData | ErrorCode:"), 3u) << debug;
    EXPECT_EQ(Count(debug, "SendData | ErrorCode:32\r\n"), 2u) << debug;
    EXPECT_EQ(Count(debug, "SendJsonData() | sendata json error! socket:"), 1u) << debug;
    ::close(fd);
}

TEST_F(LinkNetTest, DeviceThatResetsMidFrameFailsThatWorker) {
    FakeDevice device({.receiveBuffer = 16384, .readChunk = 16384, .resetAfter = 65536});
    int fd = bdtest::ConnectTo(device, 16384);
    ASSERT_GE(fd, 0);
    CTeacherCmdLink link(Options());
    link.AddClient(fd, {1, L"", L""});
    link.SetShareText(Repeat(4 * 1024 * 1024));
    EXPECT_EQ(link.TeacherSendCMDInfo({fd}, 4), 0);
    ASSERT_TRUE(CTeacherCmdLink::WaitForAllWorkers(kWait));
    EXPECT_EQ(link.ClientStatus(fd), 0);
    const auto connections = device.Connections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_TRUE(connections[0].reset);
    EXPECT_LT(connections[0].bytes.size(), 4u * 1024 * 1024);
    const std::string debug = debug_.text();
    EXPECT_EQ(Count(debug, "SendData | ErrorCode:"), 1u) << debug;
    EXPECT_EQ(Count(debug, "SendJsonData() | sendata json error! socket:"), 1u) << debug;
    ::close(fd);
}

TEST_F(LinkNetTest, ConnectClientReportsRefusalsWithNoSocket) {
    FakeDevice device({.address = "127.0.0.5"});
    CTeacherCmdLink link(Options(5000ms, device.port()));
    struct Case {
        const char* address;
        bool connects;
    };
    const Case cases[] = {
        {"127.0.0.5", true}, {"127.0.0.9", false}, {"not an address", false}, {"", false}};
    for (const Case& c : cases) {
        int fd = 12345;
        testing::internal::CaptureStdout();
        EXPECT_EQ(link.ConnectClient(c.address, fd), c.connects) << c.address;
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.connects) {
            EXPECT_GE(fd, 0);
            EXPECT_EQ(out, "");
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1) << c.address;
            EXPECT_EQ(out, "connect error !\n") << c.address;
        }
    }
    EXPECT_TRUE(device.WaitForConnections(1, kWait));
}

}  // namespace
