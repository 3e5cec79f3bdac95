#include "tests/classlink/fake_device.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace bdtest {
namespace {

sockaddr_in LoopbackAddress(const std::string& address, int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        throw std::runtime_error("not an IPv4 address: " + address);
    }
    return addr;
}

void ResetSocket(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    ::close(fd);
}

}  // namespace

FakeDevice::FakeDevice(Options options) : options_(std::move(options)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("no socket for the fake device");
    }
    if (options_.receiveBuffer > 0) {
        ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &options_.receiveBuffer,
                     sizeof(options_.receiveBuffer));
    }
    sockaddr_in addr = LoopbackAddress(options_.address, options_.port);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        const int error = errno;
        ::close(listenFd_);
        ::close(wakeFds_[0]);
        ::close(wakeFds_[1]);
        throw std::runtime_error("cannot listen on " + options_.address + ": " +
                                 std::to_string(error));
    }
    socklen_t size = sizeof(addr);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
}

FakeDevice::~FakeDevice() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    Wake();
    thread_.join();
    for (const int fd : fds_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void FakeDevice::Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &byte, 1);
}

void FakeDevice::StartReading() {
    {
        std::lock_guard lock(mutex_);
        options_.reading = true;
    }
    Wake();
}

void FakeDevice::ResetNow() {
    std::unique_lock lock(mutex_);
    resetRequested_ = true;
    lock.unlock();
    Wake();
    lock.lock();
    changed_.wait(lock, [this] { return !resetRequested_; });
}

void FakeDevice::Run() {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::vector<pollfd> polled{{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        std::vector<std::size_t> polledConnections;
        {
            std::unique_lock lock(mutex_);
            if (stop_) {
                return;
            }
            if (resetRequested_) {
                for (std::size_t i = 0; i < fds_.size(); ++i) {
                    if (fds_[i] >= 0) {
                        ResetSocket(fds_[i]);
                        fds_[i] = -1;
                        connections_[i].reset = true;
                    }
                }
                resetRequested_ = false;
                changed_.notify_all();
            }
            if (options_.reading) {
                for (std::size_t i = 0; i < fds_.size(); ++i) {
                    if (fds_[i] >= 0) {
                        polled.push_back({fds_[i], POLLIN, 0});
                        polledConnections.push_back(i);
                    }
                }
            }
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (polled[0].revents != 0) {
            char drain[64];
            while (::read(wakeFds_[0], drain, sizeof(drain)) > 0) {
            }
        }
        if (polled[1].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                std::lock_guard lock(mutex_);
                fds_.push_back(fd);
                connections_.emplace_back();
                changed_.notify_all();
            }
        }
        for (std::size_t k = 0; k < polledConnections.size(); ++k) {
            if (polled[k + 2].revents == 0) {
                continue;
            }
            const std::size_t i = polledConnections[k];
            std::size_t want = buffer.size();
            if (options_.readChunk > 0) {
                want = std::min(want, options_.readChunk);
            }
            const ssize_t n = ::recv(fds_[i], buffer.data(), want, 0);
            std::lock_guard lock(mutex_);
            Connection& connection = connections_[i];
            if (n > 0) {
                connection.bytes.append(buffer.data(), static_cast<std::size_t>(n));
                connection.lastByteAt = std::chrono::steady_clock::now();
                if (options_.resetAfter > 0 && connection.bytes.size() >= options_.resetAfter) {
                    ResetSocket(fds_[i]);
                    fds_[i] = -1;
                    connection.reset = true;
                }
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                ::close(fds_[i]);
                fds_[i] = -1;
                connection.eof = true;
            }
            changed_.notify_all();
        }
        if (options_.readChunk > 0 && !polledConnections.empty()) {
            // A slow reader: give the sender time to fill the window again.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}

template <class Pred>
bool FakeDevice::WaitFor(Duration limit, Pred pred) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, pred);
}

bool FakeDevice::WaitForBytes(std::size_t total, Duration limit) const {
    return WaitFor(limit, [&] {
        std::size_t sum = 0;
        for (const Connection& c : connections_) {
            sum += c.bytes.size();
        }
        return sum >= total;
    });
}

bool FakeDevice::WaitForConnections(std::size_t count, Duration limit) const {
    return WaitFor(limit, [&] { return connections_.size() >= count; });
}

bool FakeDevice::WaitForAllClosed(Duration limit) const {
    return WaitFor(limit, [&] {
        if (connections_.empty()) {
            return false;
        }
        for (const Connection& c : connections_) {
            if (!c.eof && !c.reset) {
                return false;
            }
        }
        return true;
    });
}

std::vector<FakeDevice::Connection> FakeDevice::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

std::string FakeDevice::Bytes() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const Connection& c : connections_) {
        all += c.bytes;
    }
    return all;
}

int ConnectTo(const FakeDevice& device, int sendBuffer) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (sendBuffer > 0) {
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof(sendBuffer));
    }
    const sockaddr_in addr = LoopbackAddress(device.address(), device.port());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::size_t FillSendBuffer(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const std::string chunk(4096, 'x');
    std::size_t written = 0;
    for (;;) {
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::fcntl(fd, F_SETFL, flags);
    return written;
}

std::vector<std::unique_ptr<FakeDevice>> DevicesOnOnePort(const std::vector<std::string>& addresses,
                                                          FakeDevice::Options options) {
    for (int attempt = 0;; ++attempt) {
        std::vector<std::unique_ptr<FakeDevice>> devices;
        try {
            for (const std::string& address : addresses) {
                FakeDevice::Options own = options;
                own.address = address;
                own.port = devices.empty() ? 0 : devices.front()->port();
                devices.push_back(std::make_unique<FakeDevice>(own));
            }
            return devices;
        } catch (const std::runtime_error&) {
            if (attempt == 20) {
                throw;
            }
        }
    }
}

}  // namespace bdtest
