// A stand-in for a class device: listens on a loopback address, accepts every
// connection and records each byte it receives, until EOF or a reset. It can
// read normally, slowly, not at all until told to, or reset the connection.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bdtest {

class FakeDevice {
public:
    struct Options {
        std::string address = "127.0.0.1";
        int port = 0;                // 0: an ephemeral port
        int receiveBuffer = 0;       // SO_RCVBUF set before listen (accepted sockets inherit it)
        bool reading = true;         // false: take nothing until StartReading()
        std::size_t readChunk = 0;   // above 0: a slow reader, this many bytes at a time
        std::size_t resetAfter = 0;  // above 0: reset (RST) once this many bytes came
    };

    struct Connection {
        std::string bytes;
        std::chrono::steady_clock::time_point lastByteAt{};  // when the latest bytes came
        bool eof = false;    // the peer closed its end
        bool reset = false;  // this side reset the connection
    };

    // Throws std::runtime_error when the address cannot be bound.
    explicit FakeDevice(Options options);
    ~FakeDevice();
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    const std::string& address() const { return options_.address; }
    int port() const { return port_; }

    void StartReading();
    // Resets every open connection at once (SO_LINGER {1, 0}).
    void ResetNow();

    using Duration = std::chrono::milliseconds;
    bool WaitForBytes(std::size_t total, Duration limit) const;
    bool WaitForConnections(std::size_t count, Duration limit) const;
    // Every accepted connection has ended (EOF or reset), and there is one at least.
    bool WaitForAllClosed(Duration limit) const;

    std::vector<Connection> Connections() const;
    // All bytes of all connections, in the order of the connections.
    std::string Bytes() const;

private:
    template <class Pred>
    bool WaitFor(Duration limit, Pred pred) const;
    void Run();
    void Wake();

    Options options_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Connection> connections_;
    std::vector<int> fds_;  // per connection, -1 once it ended
    bool stop_ = false;
    bool resetRequested_ = false;
    std::thread thread_;
};

// A blocking socket connected to the device; -1 on failure.
int ConnectTo(const FakeDevice& device, int sendBuffer = 0);

// Writes to the socket without blocking until its send buffer is full, then
// sets it back to blocking. Answers the number of bytes written.
std::size_t FillSendBuffer(int fd);

// Binds devices on the addresses that share one port (the link uses one port
// for every address). Retries with other ports when one is taken.
std::vector<std::unique_ptr<FakeDevice>> DevicesOnOnePort(const std::vector<std::string>& addresses,
                                                          FakeDevice::Options options = {});

}  // namespace bdtest
