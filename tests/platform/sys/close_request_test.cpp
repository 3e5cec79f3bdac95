#include "platform/sys/close_request.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/sys/close_listener.h"
#include "tests/support/runtime_dir.h"

namespace {

using namespace std::chrono_literals;
using bd::sys::CloseResult;

// Runs the client on a thread while the Qt loop serves the listener.
CloseResult RequestWhileServing(const std::string& title, std::chrono::milliseconds timeout) {
    auto future =
        std::async(std::launch::async, [&] { return bd::sys::RequestClose(title, timeout); });
    while (future.wait_for(1ms) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return future.get();
}

// A raw listener that accepts and then answers what it is told (or nothing).
class RawListener {
public:
    RawListener(const std::string& path, std::string answer) : answer_(std::move(answer)) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(fd_, 1), 0);
        thread_ = std::thread([this] {
            int peer = accept(fd_, nullptr, nullptr);
            char buffer[16];
            (void)!read(peer, buffer, sizeof buffer);
            if (!answer_.empty()) {
                (void)!write(peer, answer_.data(), answer_.size());
            }
            done_.get_future().wait();  // keeps the connection open
            close(peer);
        });
    }
    ~RawListener() {
        done_.set_value();
        thread_.join();
        close(fd_);
    }

private:
    int fd_;
    std::string answer_;
    std::promise<void> done_;
    std::thread thread_;
};

TEST(CloseRequest, SocketPathFollowsTheTitle) {
    bdtest::ScopedRuntimeDir runtime;
    EXPECT_EQ(bd::sys::CloseSocketPath("Brightdesk"), runtime.str() + "Brightdesk.sock");
    for (const char* bad : {"", ".", "..", "a/b", "tab\there", "\x7f"}) {
        EXPECT_EQ(bd::sys::CloseSocketPath(bad), "") << bad;
    }
    EXPECT_EQ(bd::sys::CloseSocketPath(std::string(200, 'x')), "");
}

TEST(CloseRequest, NoListenerMeansNoWindow) {
    bdtest::ScopedRuntimeDir runtime;
    EXPECT_EQ(bd::sys::RequestClose("Brightdesk", 1s), CloseResult::NoListener);
    // A socket file left by a program that is gone.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, bd::sys::CloseSocketPath("Brightdesk").c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    EXPECT_EQ(bd::sys::RequestClose("Brightdesk", 1s), CloseResult::NoListener);
}

TEST(CloseRequest, TheCloseHandlerRunsBeforeTheAnswer) {
    bdtest::ScopedRuntimeDir runtime;
    bd::sys::CloseRequestListener listener;
    std::atomic<bool> handled{false};
    int emitted = 0;
    QObject::connect(&listener, &bd::sys::CloseRequestListener::closeRequested, [&] { ++emitted; });
    listener.SetCloseHandler([&](bd::sys::CloseAnswer answer) {
        handled = true;
        answer.Send();
    });
    ASSERT_TRUE(listener.Listen("Brightdesk"));
    EXPECT_EQ(listener.socketPath(), runtime.str() + "Brightdesk.sock");

    EXPECT_EQ(RequestWhileServing("Brightdesk", 5s), CloseResult::Closed);
    EXPECT_TRUE(handled);
    EXPECT_EQ(emitted, 1);
    // The listener keeps serving.
    EXPECT_EQ(RequestWhileServing("Brightdesk", 5s), CloseResult::Closed);
    listener.Stop();
    EXPECT_EQ(bd::sys::RequestClose("Brightdesk", 1s), CloseResult::NoListener);
}

TEST(CloseRequest, AHandlerThatDestroysTheListenerStillAnswers) {
    bdtest::ScopedRuntimeDir runtime;
    auto* listener = new bd::sys::CloseRequestListener;
    listener->SetCloseHandler([&](bd::sys::CloseAnswer answer) {
        delete listener;
        answer.Send();
    });
    ASSERT_TRUE(listener->Listen("Brightdesk"));
    EXPECT_EQ(RequestWhileServing("Brightdesk", 5s), CloseResult::Closed);
}

TEST(CloseRequest, TheAnswerWaitsForItsSendAndAnUnsentOneIsNone) {
    bdtest::ScopedRuntimeDir runtime;
    bd::sys::CloseRequestListener listener;
    std::vector<bd::sys::CloseAnswer> kept;
    listener.SetCloseHandler(
        [&](bd::sys::CloseAnswer answer) { kept.push_back(std::move(answer)); });
    ASSERT_TRUE(listener.Listen("Brightdesk"));
    auto asked =
        std::async(std::launch::async, [] { return bd::sys::RequestClose("Brightdesk", 20s); });
    while (kept.empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(asked.wait_for(300ms), std::future_status::timeout) << "answered before its send";
    kept.front().Send();
    EXPECT_EQ(asked.get(), CloseResult::Closed);

    kept.clear();
    asked = std::async(std::launch::async, [] { return bd::sys::RequestClose("Brightdesk", 20s); });
    while (kept.empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    kept.clear();  // the program ended without answering
    EXPECT_EQ(asked.get(), CloseResult::Failed);
}

TEST(CloseRequest, TimeLimitAndBrokenAnswers) {
    bdtest::ScopedRuntimeDir runtime;
    const std::string path = bd::sys::CloseSocketPath("Brightdesk");
    struct Case {
        const char* answer;
        CloseResult expected;
    } cases[] = {{"", CloseResult::TimedOut},
                 {"nope\n", CloseResult::Failed},
                 {"closed\n", CloseResult::Closed}};
    for (const auto& c : cases) {
        unlink(path.c_str());
        RawListener raw(path, c.answer);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(bd::sys::RequestClose("Brightdesk", 300ms), c.expected) << c.answer;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

TEST(CloseRequest, ListenerReplacesAStaleSocketButNotALiveOne) {
    bdtest::ScopedRuntimeDir runtime;
    const std::string path = bd::sys::CloseSocketPath("Brightdesk");
    std::ofstream(path) << "left over";
    bd::sys::CloseRequestListener first;
    first.SetCloseHandler([](bd::sys::CloseAnswer answer) { answer.Send(); });
    ASSERT_TRUE(first.Listen("Brightdesk"));
    bd::sys::CloseRequestListener second;
    EXPECT_FALSE(second.Listen("Brightdesk"));
    EXPECT_EQ(RequestWhileServing("Brightdesk", 5s), CloseResult::Closed);
}

TEST(CloseRequest, ListenerDropsWrongRequests) {
    bdtest::ScopedRuntimeDir runtime;
    bd::sys::CloseRequestListener listener;
    bool handled = false;
    listener.SetCloseHandler([&](bd::sys::CloseAnswer) { handled = true; });
    ASSERT_TRUE(listener.Listen("Brightdesk"));

    auto future = std::async(std::launch::async, [&] {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, listener.socketPath().c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        (void)!write(fd, "quit\n", 5);
        char buffer[16];
        ssize_t n = read(fd, buffer, sizeof buffer);  // ends when the listener drops us
        close(fd);
        return n;
    });
    while (future.wait_for(1ms) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_LE(future.get(), 0);
    EXPECT_FALSE(handled);
}

}  // namespace
