// A server that takes every connection and the request on it and never
// answers; or, when it does not listen, a port that refuses the connection.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bdtest {

class QuietServer {
public:
    explicit QuietServer(bool listen);
    ~QuietServer();
    QuietServer(const QuietServer&) = delete;
    QuietServer& operator=(const QuietServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A whole request came in, and its connection is still open, unanswered.
    bool HoldsAnUnansweredRequest();
    bool WaitForRequest(std::chrono::milliseconds timeout);

private:
    void Serve();

    int fd_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> held_;
    std::string requests_;
};

}  // namespace bdtest
